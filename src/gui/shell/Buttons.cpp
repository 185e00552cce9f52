/*
 * Creates named push buttons that never become auto-default, and builds an OK/Cancel row pushed to
 * the right by a stretch.
 */
#include "gui/shell/Buttons.h"

#include <QBoxLayout>
#include <QPushButton>

namespace Buttons {

QPushButton *make(QWidget *parent, const char *objectName, QBoxLayout *row)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    if (row)
        row->addWidget(b);
    return b;
}

OkCancel okCancelRow(QWidget *parent, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    // OK is created and added before Cancel, so it sits to the left.
    const OkCancel buttons{make(parent, "Btn_OK", row), make(parent, "Btn_Cancel", row)};
    layout->addLayout(row);
    return buttons;
}

} // namespace Buttons

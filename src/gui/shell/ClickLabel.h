#pragma once
#include <QLabel>

// A label that reacts to a click: the link labels and the language tiles. As a link it is
// drawn underlined in the link colour; its text is always plain text.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr, bool link = false);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

/*
 * Provides a four-box IPv4 entry whose boxes act as one field. Each box has this widget as its
 * event filter. eventFilter turns dots, full boxes and edge keys into moves through moveTo. It
 * routes Ctrl+V and the context menu's Paste through paste(), which fills all four boxes from a
 * dotted address by way of dottedOctets. The m_placingCursor flag keeps the select-on-focus step
 * from undoing a cursor that moveTo has just placed. updateDots keeps each dot's enabled look in
 * step with the box after it.
 */
#include "gui/shell/Ipv4AddressEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <algorithm>

#include "core/shell/CommonRoutines.h"

namespace {

// The boxes' normal maximum length and the "box is full" test in the key filter both use this.
constexpr int OctetDigits = 3;

// Counts as a digit key only for one digit character with no Ctrl, Alt or Meta held; Shift and the
// keypad modifier are allowed.
bool isDigitKey(const QKeyEvent *key)
{
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isDigit()
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

// Every box reports to this widget's eventFilter before it handles its own events. Only textEdited
// is forwarded as edited, so changes made by setText never emit it.
Ipv4AddressEdit::Ipv4AddressEdit(QWidget *parent, const QStringList &boxNames)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QLineEdit(this);
        if (i < boxNames.size())
            box->setObjectName(boxNames.at(i));
        box->setMaxLength(OctetDigits);
        box->setAlignment(Qt::AlignRight);
        // Wide enough for three zeros plus 14 pixels of room for the frame and margins.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, &Ipv4AddressEdit::edited);
        m_boxes[i] = box;
        row->addWidget(box);
        if (i < 3) {
            auto *dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
            m_dots[i] = dot;
            row->addWidget(dot);
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Focusing the widget as a whole puts the keyboard in the first box.
    setFocusProxy(m_boxes[0]);
    // Only without explicit names are the boxes renamed whenever this widget's name changes: "Ip"
    // gives "Ip1" to "Ip4", and an empty name clears all four.
    if (boxNames.isEmpty()) {
        connect(this, &QObject::objectNameChanged, this, [this](const QString &name) {
            for (int i = 0; i < 4; ++i)
                m_boxes[i]->setObjectName(name.isEmpty() ? QString() : name + QString::number(i + 1));
        });
    }
}

// Empty boxes still yield their dots: "192", "", "", "" gives "192...".
QString Ipv4AddressEdit::text() const
{
    return octets().join(QLatin1Char('.'));
}

QStringList Ipv4AddressEdit::octets() const
{
    QStringList out;
    for (const QLineEdit *box : m_boxes)
        out << box->text();
    return out;
}

// "10.0.1" fills "10", "0", "1" and clears the last box. Anything after the third dot stays in the
// last box: "1.2.3.40.5" puts "40.5" there and raises that box's maximum length to 4. Each call
// resets the four maximum lengths.
void Ipv4AddressEdit::setText(const QString &text)
{
    QString rest = text;
    for (int i = 0; i < 4; ++i) {
        const qsizetype dot = i < 3 ? rest.indexOf(QLatin1Char('.')) : -1;
        const QString part = dot < 0 ? rest : rest.left(dot);
        // A longer text (from a file) is shown whole, not cut to the octet's digits.
        m_boxes[i]->setMaxLength(std::max(OctetDigits, int(part.size())));
        m_boxes[i]->setText(part);
        rest = dot < 0 ? QString() : rest.mid(dot + 1);
    }
}

// A text without any dot is refused before it reaches the shared parser. The four bytes the parser
// fills are each written back as their decimal text.
std::optional<QStringList> Ipv4AddressEdit::dottedOctets(const QString &text)
{
    const QString trimmed = text.trimmed();
    std::array<quint8, 4> bytes{};
    if (!trimmed.contains(QLatin1Char('.')) || CommonRoutines::parseIpv4(trimmed, bytes))
        return std::nullopt;
    QStringList out;
    for (quint8 b : bytes)
        out << QString::number(b);
    return out;
}

int Ipv4AddressEdit::indexOf(const QObject *watched) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_boxes[i] == watched)
            return i;
    }
    return -1;
}

// A disabled box is skipped entirely, so the keyboard stays where it was.
void Ipv4AddressEdit::moveTo(int octet, Cursor cursor)
{
    QLineEdit *box = m_boxes.at(octet);
    if (!box->isEnabled())
        return;
    // The flag tells the FocusIn filter not to schedule its own select-all, which would override
    // the cursor placed below.
    m_placingCursor = true;
    box->setFocus(Qt::OtherFocusReason);
    m_placingCursor = false;
    switch (cursor) {
    case Cursor::SelectAll:
        box->selectAll();
        break;
    case Cursor::Start:
        box->deselect();
        box->setCursorPosition(0);
        break;
    case Cursor::End:
        box->deselect();
        box->setCursorPosition(int(box->text().size()));
        break;
    }
}

// The boxes are filled with setText, which does not emit textEdited, so edited is emitted by hand.
void Ipv4AddressEdit::paste(int octet)
{
    const QString clip = QApplication::clipboard()->text();
    if (const auto parts = dottedOctets(clip)) {
        for (int i = 0; i < 4; ++i)
            m_boxes[i]->setText(parts->at(i));
        moveTo(3, Cursor::End);
        emit edited();
        return;
    }
    // Anything else with a dot is no address: it is not pasted at all rather than cut short.
    if (clip.contains(QLatin1Char('.')))
        return;
    // Text without a dot goes into this box only, through the line edit's own paste.
    m_boxes.at(octet)->paste();
}

// Events of any object other than the four boxes pass straight on.
bool Ipv4AddressEdit::eventFilter(QObject *watched, QEvent *event)
{
    const int i = indexOf(watched);
    if (i < 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit *box = m_boxes.at(i);
    switch (event->type()) {
    case QEvent::FocusIn:
        // After a click the cursor is placed by the press; the selection follows it.
        if (!m_placingCursor) {
            // The select-all is deferred to the next event-loop turn so it runs after the click
            // has been handled. It is skipped if the box has lost focus by then, and it is dropped
            // with the box if the box is destroyed.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        }
        break;
    // A box enabled or disabled on its own changes the look of the dot before it.
    case QEvent::EnabledChange:
        updateDots();
        break;
    case QEvent::ContextMenu: {
        // The menu's Paste takes the same way as Ctrl+V.
        QMenu *menu = box->createStandardContextMenu();
        // The menu is opened with popup, not exec, so it frees itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The line edit's own entry, found by its caption in the line edit's language.
        const QString caption = QLineEdit::tr("&Paste");
        for (QAction *action : menu->actions()) {
            if (!action->text().startsWith(caption))
                continue;
            action->setObjectName(QStringLiteral("edit-paste"));
            // Removes every connection to triggered, so the line edit's own paste no longer runs
            // and only this widget's paste() does.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, i] { paste(i); });
        }
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        // Consumed, so the line edit does not open its own menu as well.
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A keypad modifier alone still counts as plain, so keypad arrows and Backspace move
        // between boxes as well.
        const bool plain = (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
        if (key->matches(QKeySequence::Paste)) {
            paste(i);
            return true;
        }
        // The dot itself is never typed into a box.
        if (key->text() == QLatin1String(".")) {
            if (i < 3)
                moveTo(i + 1, Cursor::SelectAll);
            else
                emit dotAfterLast();
            return true;
        }
        // While text is selected, neither flag holds, so Backspace deletes the selection and the
        // arrow keys collapse it as usual.
        const bool atStart = box->cursorPosition() == 0 && !box->hasSelectedText();
        const bool atEnd = box->cursorPosition() == box->text().size() && !box->hasSelectedText();
        if (plain && key->key() == Qt::Key_Backspace && atStart && i > 0) {
            moveTo(i - 1, Cursor::End);
            return true;
        }
        if (plain && key->key() == Qt::Key_Left && atStart && i > 0) {
            moveTo(i - 1, Cursor::End);
            return true;
        }
        if (plain && key->key() == Qt::Key_Right && atEnd && i < 3) {
            moveTo(i + 1, Cursor::Start);
            return true;
        }
        // With "192" in box 0 and the cursor at its end, typing "5" selects box 1 and sends the
        // "5" there, where it replaces the selected text. If box 1 is disabled, moveTo does
        // nothing and the digit is dropped. In the last box the key falls through and the maximum
        // length stops it.
        if (isDigitKey(key) && atEnd && box->text().size() >= OctetDigits && i < 3) {
            // The octet is full: the digit starts the next one.
            QLineEdit *next = m_boxes.at(i + 1);
            moveTo(i + 1, Cursor::SelectAll);
            if (next->isEnabled()) {
                // A fresh event delivered synchronously. It passes through this filter again for
                // the next box, where the selection makes atEnd false, so the digit is simply
                // typed.
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                               ushort(key->count()));
                QCoreApplication::sendEvent(next, &copy);
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers the whole widget being enabled or disabled, which the boxes' own events may not reflect
// in time.
void Ipv4AddressEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateDots();
    QWidget::changeEvent(event);
}

// Dot i sits between box i and box i + 1.
void Ipv4AddressEdit::updateDots()
{
    // A dot looks as the boxes around it: disabled when the box after it is.
    for (int i = 0; i < 3; ++i)
        m_dots[i]->setEnabled(m_boxes[i + 1]->isEnabled());
}

#pragma once
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;

// An IPv4 address typed in four octet boxes, the one address entry of every window. A "." or a
// digit typed into a full box moves on to the next box (the digit is typed there); Backspace at
// the start of a box, Left at its start and Right at its end move to the box beside it; a dotted
// address pasted into any box fills all four; a box taking the keyboard has its text selected,
// so that typing replaces the octet. The boxes are plain line edits with their own names, so a
// window may keep each octet under its own key; nothing here checks the values.
class Ipv4AddressEdit : public QWidget {
    Q_OBJECT
public:
    // `boxNames`: the object names of the four boxes; without them the boxes are named after
    // this widget's object name with 1..4 appended when it is set.
    explicit Ipv4AddressEdit(QWidget *parent = nullptr, const QStringList &boxNames = {});

    QLineEdit *box(int octet) const { return m_boxes.at(octet); }       // octet 0..3
    QLabel *dot(int index) const { return m_dots.at(index); }           // the "." after box index 0..2
    // The four texts joined with ".".
    QString text() const;
    // The text cut at its first three dots into the boxes (a missing part leaves its box empty).
    void setText(const QString &text);
    QStringList octets() const;

    // A dotted address as the four octets it fills, by the shared IPv4 parser; nothing when the
    // text is not a whole address.
    static std::optional<QStringList> dottedOctets(const QString &text);

signals:
    // The user changed a box: typing, a paste or a deletion; setText does not count.
    void edited();
    // A "." typed in the last box: a window with several addresses moves on to the next one.
    void dotAfterLast();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int indexOf(const QObject *watched) const;
    // Gives the keyboard to box `octet`: its text selected, or the cursor at its start or end.
    enum class Cursor { SelectAll, Start, End };
    void moveTo(int octet, Cursor cursor);
    // Pastes the clipboard into box `octet`; a dotted address fills all four boxes.
    void paste(int octet);
    void updateDots();

    std::array<QLineEdit *, 4> m_boxes{};
    std::array<QLabel *, 3> m_dots{};
    bool m_placingCursor = false;
};

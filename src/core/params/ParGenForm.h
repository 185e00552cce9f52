#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "core/params/ParGenSchema.h"

class ParGenKeys;

// The Set Communication window without widgets: the value of every control of the type's
// two groups by control name, which of them are on screen for the current choices, their
// pick lists and length limits. The window binds its controls by these names; the data
// checks (ParGenChecks) and the file writer work on this model alone.
//
// "On screen" is the logical visibility of the disclosure rules (version, security level,
// privacy mode, map type), whether or not a group is collapsed.
class ParGenForm {
public:
    explicit ParGenForm(int type);

    int type() const { return m_type; }

    // The controls of the type, first group then second group, in key order.
    QStringList controlNames() const { return m_order; }
    bool hasControl(const QString &name) const { return m_controls.contains(name); }
    ParGenControlKind kind(const QString &name) const;

    // Edit boxes. The name-of-station boxes force lower case on what is typed (setText); a
    // load keeps the file's text as it stands.
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);
    // Check boxes; the working-mode radio pair of the M-Bus types is the check
    // "RB_WM_Single_Slave_Mbus" (ticked: single slave mode, else normal mode).
    bool checked(const QString &name) const;
    void setChecked(const QString &name, bool on);
    // Pick lists: the chosen position; a position outside the list is ignored.
    int index(const QString &name) const;
    void setIndex(const QString &name, int index);
    QStringList items(const QString &name) const;
    QString currentItem(const QString &name) const;

    // 0: the first group (PROFINET, or SNMP for the SNMP family); 1: the second group.
    int group(const QString &name) const;
    bool visible(const QString &name) const;
    bool enabled(const QString &name) const;
    // Length limit of an edit box (0: none).
    int maxLength(const QString &name) const;
    // The box takes digits only.
    bool digitsOnly(const QString &name) const;
    // Typing "." in an address box moves to the next box of IP1..IP4, SM1..SM4, GAT1..GAT4 of
    // the same group; empty after GAT4 or for other controls.
    QString nextAddressBox(const QString &name) const;
    // One of the twelve octet boxes of an address block (IP, SUBNET Mask, GATEWAY rows): a "."
    // typed there is never entered.
    bool isAddressBox(const QString &name) const;
    // The box holds a pass phrase: shown as a password field.
    bool isPassPhrase(const QString &name) const;

    // Set by every edit; cleared by a load.
    bool changed() const { return m_changed; }
    void clearChanged() { m_changed = false; }

    // Computed at show time from the project's table files.
    int numModbusPolls() const { return m_numModbusPolls; }
    int numCanPolls() const { return m_numCanPolls; }
    void setNumModbusPolls(int n) { m_numModbusPolls = n; }
    void setNumCanPolls(int n) { m_numCanPolls = n; }

    // Type 10: ticking "Auto Calculation of Bytes Used" (with the bytes the M-Bus configuration
    // uses) or choosing single slave mode. Returns 0, or the language-text index of the refusal
    // (859, 858), in which case the choice is not taken.
    int setAutoCalcBytes(bool on, int bytesUsed);
    int setSingleSlaveMode(bool on);

    // Every control of the type at its new-project value.
    void loadDefaults();
    // Every key looked up on its own: a missing key, a text that does not convert or a list
    // position outside its list gives that key's default.
    void load(const ParGenKeys &keys);

    // The whole document: root Par_Gen, the keys in order, the SW_VERSION comment.
    QByteArray toXml() const;
    // The value the file holds for `key` (after the encodings), as toXml() writes it.
    QString keyValue(const ParGenKey &key) const;

private:
    struct Control {
        ParGenControlKind kind = ParGenControlKind::Edit;
        QString text;
        bool checked = false;
        int index = 0;
        ParGenList list = ParGenList::None;
    };
    const Control *find(const QString &name) const;
    Control *find(const QString &name);
    void addControl(const QString &name, ParGenControlKind kind, ParGenList list);
    bool snmpBlockShown() const;
    bool snmpBlockRowVisible(const QString &prefix, const QString &name) const;

    int m_type;
    QHash<QString, Control> m_controls;
    QStringList m_order;
    bool m_changed = false;
    int m_numModbusPolls = 0;
    int m_numCanPolls = 0;
};

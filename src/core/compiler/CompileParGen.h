#pragma once
#include <QString>
#include <optional>

#include "core/params/ParGenKeys.h"

// How the compiler reads ParGen.xml: each key is an element directly under the root, found
// by name, its text converted by the shared integer rule with a per-key default. A missing
// element, an element without text or a text that is not an integer all give the default.
// A switch is on only when its text is exactly "1". When the file is absent no key is read
// at all and every block field keeps its reset value (the compile rules test exists()).
class CompileParGen {
public:
    static CompileParGen read(const QString &projectFolder);
    static CompileParGen fromKeys(const ParGenKeys &keys);

    static QString fileName() { return QStringLiteral("ParGen.xml"); }

    bool exists() const { return m_keys.exists(); }
    // The file exists but cannot be parsed: the compile stops rather than flash defaults.
    bool unreadable() const { return m_keys.status() == ParGenKeys::Status::Unreadable; }
    QString error() const { return m_keys.error(); }

    qint32 value(const QString &key, qint32 def) const { return m_keys.toInt(key, def); }
    // For 32-bit unsigned fields: the 64-bit rule, of which the caller keeps the low 32 bits.
    qint64 value64(const QString &key, qint64 def) const { return m_keys.toInt64(key, def); }
    // The value when the key is present and converts.
    std::optional<qint32> optValue(const QString &key) const;
    bool isOn(const QString &key) const;
    // An address the device takes plus one (0 meaning off): the value of `valueKey` plus one
    // when `switchKey` is on and the value converts, else 0.
    quint32 plusOneWhen(const QString &switchKey, const QString &valueKey) const;
    QString text(const QString &key, const QString &def) const { return m_keys.text(key, def); }
    // The raw keys, for rules that share a reader with the editors.
    const ParGenKeys &keys() const { return m_keys; }

private:
    ParGenKeys m_keys;
};

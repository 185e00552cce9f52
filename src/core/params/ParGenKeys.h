#pragma once
#include <QHash>
#include <QString>

// Raw view of a project's ParGen.xml: the text of each element directly under the root,
// by element name. Other subsystems (compiler, description writers, main window) read
// general parameters through this; the editing model of the general parameters builds on it.
class ParGenKeys {
public:
    enum class Status { Missing, Unreadable, Ok };

    // Missing file: status Missing and no keys. An existing file that cannot be parsed:
    // status Unreadable, `error()` says why, and no keys.
    static ParGenKeys read(const QString &path);
    static ParGenKeys fromXml(const QByteArray &bytes);

    Status status() const { return m_status; }
    bool exists() const { return m_status != Status::Missing; }
    bool ok() const { return m_status == Status::Ok; }
    QString error() const { return m_error; }

    bool has(const QString &key) const { return m_keys.contains(key); }
    // The element's text; `def` when the element is missing.
    QString text(const QString &key, const QString &def = QString()) const;
    // By the shared integer rule; `def` when missing or not converting.
    qint32 toInt(const QString &key, qint32 def) const;
    qint64 toInt64(const QString &key, qint64 def) const;

private:
    Status m_status = Status::Missing;
    QString m_error;
    QHash<QString, QString> m_keys;
};

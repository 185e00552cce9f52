#pragma once
#include <QByteArray>
#include <QString>

// The program's settings, kept in "Cormander.xml" in the program folder.
struct Settings {
    QString projectName;                       // last project name
    QString ipAddress = QStringLiteral("192.168.2.205");  // last device IP address
    QString language = QStringLiteral("English");
    bool internetEnabled = false;
    bool updateCheck = false;
    bool enterJumpsToNextField = false;
    bool doubleClickAutoSize = false;

    // Each setting is read on its own; a missing or unreadable element keeps its default.
    // A missing, empty or malformed file gives all defaults.
    static Settings load(const QString &path);
    static Settings fromXml(const QByteArray &bytes);

    // The whole document, elements in their fixed order.
    QByteArray toXml() const;
    bool save(const QString &path, QString *error = nullptr) const;

    static QString fileName() { return QStringLiteral("Cormander.xml"); }
};

/*
 * Converts the settings to and from a small XML document and reads or writes that document through
 * the shell's file helpers. fromXml reads four fixed groups under whatever root the document has,
 * and toXml writes the same groups in the layout fromXml reads.
 */
#include "core/shell/Settings.h"

#include "core/shell/AtomicFile.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"

Settings Settings::fromXml(const QByteArray &bytes)
{
    Settings s;
    const ProjectXml::ReadResult doc = ProjectXml::parse(bytes);
    // A document that fails to parse gives all defaults; the root's name is not checked.
    if (!doc.ok())
        return s;
    const QDomElement root = doc.root;
    bool found = false;
    QString text = ProjectXml::childText(root.firstChildElement(QStringLiteral("lastproj")),
                                         QStringLiteral("projectname"), &found);
    // A present but empty element sets an empty string instead of keeping the default.
    if (found)
        s.projectName = text;
    text = ProjectXml::childText(root.firstChildElement(QStringLiteral("lastipadd")), QStringLiteral("ipaddress"),
                                 &found);
    if (found)
        s.ipAddress = text;
    text = ProjectXml::childText(root.firstChildElement(QStringLiteral("lastlang")), QStringLiteral("language"),
                                 &found);
    if (found)
        s.language = text;
    // A switch is on exactly when its element's text is "1"; without `lastinternet` all are off.
    const QDomElement internet = root.firstChildElement(QStringLiteral("lastinternet"));
    auto flag = [&internet](const char *name) {
        // The text is compared untrimmed, so " 1" or "true" counts as off.
        return ProjectXml::childText(internet, QString::fromLatin1(name)) == QLatin1String("1");
    };
    s.internetEnabled = flag("enable_internet");
    s.updateCheck = flag("enable_update");
    s.enterJumpsToNextField = flag("enable_jump_field_tables");
    s.doubleClickAutoSize = flag("Double_Click_Auto_Size");
    return s;
}

Settings Settings::load(const QString &path)
{
    // Only the exact path is read, without ProjectXml::read's case-insensitive look-up. A missing,
    // oversized or unreadable file gives all defaults.
    const InputFile::Result file = InputFile::read(path, InputFile::MaxXmlBytes);
    if (!file.ok())
        return Settings();
    return fromXml(file.bytes);
}

QByteArray Settings::toXml() const
{
    ProjectXml::Writer writer;
    QXmlStreamWriter &xml = writer.xml();
    auto onOff = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    xml.writeStartElement(QStringLiteral("Conf_Settings"));
    xml.writeStartElement(QStringLiteral("lastproj"));
    xml.writeTextElement(QStringLiteral("projectname"), projectName);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastipadd"));
    xml.writeTextElement(QStringLiteral("ipaddress"), ipAddress);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastlang"));
    xml.writeTextElement(QStringLiteral("language"), language);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastinternet"));
    xml.writeTextElement(QStringLiteral("enable_internet"), onOff(internetEnabled));
    xml.writeTextElement(QStringLiteral("enable_update"), onOff(updateCheck));
    xml.writeTextElement(QStringLiteral("enable_jump_field_tables"), onOff(enterJumpsToNextField));
    xml.writeTextElement(QStringLiteral("Double_Click_Auto_Size"), onOff(doubleClickAutoSize));
    xml.writeEndElement();
    xml.writeEndElement();
    // An empty version leaves out the SW_VERSION comment that project files carry.
    return writer.finish(QString());
}

bool Settings::save(const QString &path, QString *error) const
{
    return AtomicFile::write(path, toXml(), error);
}

// libFuzzer target: the reader of the general parameters and the other project XML files read
// as a document (ParGen.xml and its keys). Any bytes must be refused or read without reading
// outside them, in time linear in their size (deep nesting is refused before a tree is built),
// and every key must convert by the integer rule or give its default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QSet>

#include "core/params/ParGenKeys.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProjectXml::ReadResult doc = ProjectXml::parse(bytes);
    if (doc.ok() == doc.root.isNull())
        std::abort();
    if (!doc.ok() && doc.error.isEmpty())
        std::abort();

    const ParGenKeys keys = ParGenKeys::fromXml(bytes);
    // More keys than any type writes refuse the file, which the tree may read: it must hold
    // that many elements under its root, or be refused as well.
    if (keys.error().contains(QLatin1String("elements under its root"))) {
        int children = 0;
        for (QDomElement e = doc.root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            ++children;
        if (doc.ok() && children <= InputFile::MaxParGenKeys)
            std::abort();
        return 0;
    }
    if ((keys.status() == ParGenKeys::Status::Ok) != doc.ok())
        std::abort();
    // Every child of the root is a key; each reads back by the rule or gives the default. The
    // keys are read in a streaming pass: each must hold exactly the text the document tree
    // gives the first element of its name.
    QSet<QString> seen;
    for (QDomElement e = doc.root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        keys.toInt(name, -7);
        keys.toInt64(name, -7);
        if (keys.text(name, QStringLiteral("\x01")) == QStringLiteral("\x01"))
            std::abort();  // a key of the document that the reader lost
        if (!seen.contains(name) && keys.text(name) != e.text())
            std::abort();  // a key read otherwise than the document tree reads it
        seen.insert(name);
    }
    return 0;
}

#pragma once
#include <QDir>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "support/TestSupport.h"

// Helpers of the compiler tests: project folders written from a list of files, the files of a
// compile's result, and little-endian fields read out of a block.
namespace CompileTestSupport {

using Files = QList<QPair<QString, QByteArray>>;

// The bytes of the named file of the result. An absent file reads as a short text that no
// expected image matches, so a missing file never passes for an empty one.
inline QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return "no file " + name.toUtf8();
}

inline QStringList names(const CompileResult &r)
{
    QStringList list;
    for (const BankImage &f : r.files)
        list << f.name;
    return list;
}

// The unsigned field of 1, 2 or 4 bytes at the offset.
inline quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

// A project folder `name` (with its bin folder) in the temporary folder, holding the files.
inline QString project(QTemporaryDir &dir, const QString &name, const Files &files)
{
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[file, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + file, bytes);
    return folder;
}

inline QString project(QTemporaryDir &dir, const Files &files)
{
    return project(dir, QStringLiteral("P"), files);
}

inline QByteArray parGen(const QByteArray &keys)
{
    return "<Par_Gen>" + keys + "</Par_Gen>";
}

} // namespace CompileTestSupport

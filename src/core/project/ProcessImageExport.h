#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "core/project/ProcessImage.h"

// What the process image hands on: the text map, its JSON form, a CSV list for a spreadsheet,
// and the PLC's tags as IEC 61131-3 structured text and as a PLCopen TC6 XML 2.01 project.
namespace ProcessImageExport {

// How the PLC addresses the gateway's areas: the byte where each area starts in the PLC's
// image, and whether W and D addresses number bytes (`%IW12` = bytes 12..13, the PROFINET
// controllers' habit) or values of their own size (`%IW6` = bytes 12..13).
struct Addressing {
    int inBase = 0;
    int outBase = 0;
    bool byWord = false;
};

// One PLC variable: entries that start at the same location are merged into the first.
struct Tag {
    QString identifier;     // a valid IEC 61131-3 identifier, unique in the list
    QString location;       // "%IB12", "%QX3.2"
    QString type;           // "WORD", "ARRAY [0..7] OF BYTE"
    int arrayLength = 0;    // bytes of an array type, 0 for the others
    QString comment;        // the row (and the rows merged into it)
    int entry = -1;         // the first entry
};

// The tags of the image's entries, in entry order.
QList<Tag> tags(const ProcessImage &image, const Addressing &addressing = {});
// `text` made a valid IEC identifier that is none of `taken` (compared in any letter case,
// which IEC does not tell apart); it is added to `taken`.
QString identifier(const QString &text, QStringList &taken);

QString text(const ProcessImage &image);
QJsonObject json(const ProcessImage &image);
// One line per entry after a header: name, direction, byte, bit, length, type, source row.
QByteArray csv(const ProcessImage &image);
// A cell of the CSV: quoted when it holds a separator, quote or line end; a leading ' when
// it starts with = + - or @, so a spreadsheet never takes it for a formula.
QString csvCell(const QString &text);
// A complete structured text file: the tags as located variables in the VAR_GLOBAL block of
// a CONFIGURATION with one RESOURCE, a TASK and the instance of a minimal PROGRAM.
QByteArray structuredText(const ProcessImage &image, const Addressing &addressing = {});
// A PLCopen TC6 XML 2.01 project holding the same global variables.
QByteArray plcopen(const ProcessImage &image, const Addressing &addressing = {});

// The warnings of the project check: each collision and each row reaching past its area.
QStringList warnings(const ProcessImage &image);

} // namespace ProcessImageExport

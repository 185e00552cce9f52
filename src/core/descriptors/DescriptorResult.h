#pragma once
#include <QString>
#include <QStringList>

// Outcome of a description-file writer: whether the file was written, the message for the
// user when it was not, and warnings about what was left out when it was.
struct DescriptorResult {
    bool ok = false;
    QString message;
    QStringList warnings;

    static DescriptorResult success(const QStringList &warnings = {}) { return {true, {}, warnings}; }
    static DescriptorResult failure(const QString &message) { return {false, message, {}}; }
};

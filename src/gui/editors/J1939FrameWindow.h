#pragma once
#include "gui/editors/TableEditorBase.h"

struct TableRegistration;

// The window shared by the J1939 and NMEA 2000 frame editors: one table `sga` of 62 parameter
// groups on the table-editor pattern, its columns, headers and check from the file's
// registration. A row is in use while its PGN cell is not empty, blanks included.
class J1939FrameWindow : public TableEditorBase {
    Q_OBJECT
public:
    // `firstText` is the window's title entry; the description, "OK", "Cancel", "Delete Row",
    // "Insert Row" and "N°" follow it in the language table.
    J1939FrameWindow(Workspace &workspace, int converterType, const TableRegistration &file, int firstText,
                     int deleteConfirm, int width, QWidget *parent = nullptr);

protected:
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    TableFile::ReadResult readFile(const QString &path) const override;

private:
    const TableRegistration &m_file;
};

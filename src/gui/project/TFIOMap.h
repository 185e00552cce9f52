#pragma once
#include <QWidget>
#include <functional>

#include "core/project/ProcessImage.h"

class ProcessImageGrid;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// The I/O Map window: one grid per PROFINET area, the list of the values below, and the
// exports for the PLC. It follows the project: when a project file is saved it reads the
// process image again.
class TFIOMap : public QWidget {
    Q_OBJECT
public:
    // What double-clicking a value does: open the table window at its row.
    using OpenRow = std::function<void(const ImageEntry &entry)>;

    TFIOMap(int converterType, const QString &projectFolder, QWidget *parent = nullptr);

    void setOpenRow(OpenRow action) { m_openRow = std::move(action); }
    void Set_Lang();
    // Reads the process image of the project again and redraws.
    void reload();
    void setProject(const QString &projectFolder);

    const ProcessImage &image() const { return m_image; }
    QList<ProcessImageGrid *> grids() const { return m_grids; }
    QTableWidget *list() const { return m_list; }

private:
    void selectEntry(int entry);
    void exportFile(int kind);

    int m_type;
    QString m_folder;
    ProcessImage m_image;
    OpenRow m_openRow;
    QVBoxLayout *m_gridLayout = nullptr;
    QList<ProcessImageGrid *> m_grids;
    QList<QLabel *> m_gridLabels;
    QTableWidget *m_list = nullptr;
    QLabel *m_problems = nullptr;
    QPushButton *m_export[3] = {};
    QFileSystemWatcher *m_watcher = nullptr;
};

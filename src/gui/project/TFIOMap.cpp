/*
 * A separate window that shows a project's process image: a labelled ProcessImageGrid per area
 * stacked in a scroll area, a five-column table with one row per entry, a problems label and three
 * export buttons. reload() is the single path that rebuilds everything from ProcessImage::build
 * for the current type and folder. It runs from setProject and whenever the watcher reports a
 * change. Clicking a byte selects its table row, and double-clicking a byte or a row passes the
 * entry to the OpenRow callback when one is set.
 */
#include "gui/project/TFIOMap.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/project/ProcessImageExport.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "gui/project/ProcessImageGrid.h"
#include "gui/shell/Caption.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace Txt = LangIndex::IoMap;

TFIOMap::TFIOMap(int converterType, const QString &projectFolder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_type(converterType)
{
    setObjectName(QStringLiteral("TFIOMap"));
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *gridPage = new QWidget(scroll);
    m_gridLayout = new QVBoxLayout(gridPage);
    scroll->setWidget(gridPage);
    // Leaves 40 px beyond a grid's own width: 44 + 16*30 + 40 = 564.
    scroll->setMinimumSize(ProcessImageGrid::LabelWidth + ProcessImageGrid::Columns * ProcessImageGrid::CellWidth + 40, 300);
    // Stretch 3 against the table's 2 gives the grids three fifths of the spare height.
    layout->addWidget(scroll, 3);

    m_list = new QTableWidget(0, 5, this);
    m_list->setObjectName(QStringLiteral("List_Entries"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list, 2);
    // reload() fills row i from entries[i], so a row number indexes the entries directly. The
    // bounds check covers a row that no longer exists.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (m_openRow && row >= 0 && row < m_image.entries.size())
            m_openRow(m_image.entries.at(row));
    });

    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("L_Problems"));
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->setWordWrap(true);
    layout->addWidget(m_problems);

    auto *buttons = new QHBoxLayout;
    const char *names[] = {"Btn_Export_CSV", "Btn_Export_ST", "Btn_Export_PLCopen"};
    for (int i = 0; i < 3; ++i) {
        m_export[i] = new QPushButton(this);
        m_export[i]->setObjectName(QLatin1String(names[i]));
        // i selects the export kind: 0 CSV, 1 structured text, 2 PLCopen, matching the arrays in
        // exportFile.
        connect(m_export[i], &QPushButton::clicked, this, [this, i] { exportFile(i); });
        buttons->addWidget(m_export[i]);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // A table window saves by replacing its file: the folder changes, and the map follows.
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });

    // Registered so that a language switch runs Set_Lang again. It runs once now because the
    // buttons and the list it writes to already exist.
    LanguageRegistry::add(this, [this] { Set_Lang(); });
    Set_Lang();
    setProject(projectFolder);
    resize(620, 720);
}

void TFIOMap::Set_Lang()
{
    setWindowTitle(Lang::text(Txt::Caption));
    m_export[0]->setText(plainCaption(Lang::text(Txt::ExportCsv)));
    m_export[1]->setText(plainCaption(Lang::text(Txt::ExportSt)));
    m_export[2]->setText(plainCaption(Lang::text(Txt::ExportPlcopen)));
    m_list->setHorizontalHeaderLabels({Lang::text(Txt::HeaderBytes), Lang::text(Txt::HeaderName), Lang::text(Txt::HeaderType),
                                       Lang::text(Txt::HeaderArea), Lang::text(Txt::HeaderRow)});
}

void TFIOMap::setProject(const QString &projectFolder)
{
    m_folder = projectFolder;
    // The previous project's watches are dropped, and removePaths is only called when something is
    // watched.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    // A folder that does not exist is not watched, but reload still runs for it.
    if (QDir(projectFolder).exists())
        m_watcher->addPath(projectFolder);
    reload();
}

void TFIOMap::reload()
{
    m_image = ProcessImage::build(m_type, m_folder);
    // The old grids and labels are deleted, which also takes them out of the layout, before the
    // new ones are appended in area order.
    qDeleteAll(m_grids);
    qDeleteAll(m_gridLabels);
    m_grids.clear();
    m_gridLabels.clear();
    for (const ImageArea &a : std::as_const(m_image.areas)) {
        // Example: an input area with key K and size 64 is labelled "%I K (64)"; an output area
        // gets "%Q".
        auto *label = new QLabel(QStringLiteral("%1 %2 (%3)")
                                     .arg(a.direction == AreaDirection::Input ? QStringLiteral("%I") : QStringLiteral("%Q"), a.key)
                                     .arg(a.size));
        label->setTextFormat(Qt::PlainText);
        // Created without a parent; addWidget below reparents it into the scroll page. Every grid
        // points at m_image, which is replaced in place.
        auto *grid = new ProcessImageGrid(&m_image, a.key);
        // selectEntry ignores the -1 that a free byte gives.
        connect(grid, &ProcessImageGrid::byteClicked, this, [this, grid](int byte) { selectEntry(grid->entryOf(byte)); });
        connect(grid, &ProcessImageGrid::byteActivated, this, [this, grid](int byte) {
            const int entry = grid->entryOf(byte);
            if (entry >= 0 && m_openRow)
                m_openRow(m_image.entries.at(entry));
        });
        m_gridLayout->addWidget(label);
        m_gridLayout->addWidget(grid);
        m_gridLabels << label;
        m_grids << grid;
    }
    m_list->setRowCount(int(m_image.entries.size()));
    for (int i = 0; i < m_image.entries.size(); ++i) {
        const ImageEntry &e = m_image.entries.at(i);
        const QString bytes = e.bytes.size() == 1 ? QString::number(e.first())
                                                  : QStringLiteral("%1..%2").arg(e.first()).arg(e.last());
        // A bit-addressed entry shows byte.bit instead of the byte range. Example: first byte 4
        // and firstBit 11 give "5.3"; otherwise a single byte shows "4" and a span shows "4..7".
        const QStringList cells{e.firstBit >= 0 ? QStringLiteral("%1.%2").arg(e.first() + e.firstBit / 8).arg(e.firstBit % 8) : bytes,
                                e.name, e.typeName(), e.key, e.where()};
        for (int c = 0; c < cells.size(); ++c)
            m_list->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    QStringList problems;
    // Problems are ordered as the build error, then export warnings, then skipped items, one per
    // line; the label hides when there are none.
    if (!m_image.ok)
        problems << m_image.error;
    problems << ProcessImageExport::warnings(m_image);
    for (const ImageSkip &s : m_image.skipped)
        problems << s.where() + QStringLiteral(": ") + s.reason;
    m_problems->setText(problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!problems.isEmpty());
}

void TFIOMap::selectEntry(int entry)
{
    if (entry < 0 || entry >= m_list->rowCount())
        return;
    m_list->selectRow(entry);
    m_list->scrollToItem(m_list->item(entry, 0));
}

void TFIOMap::exportFile(int kind)
{
    const char *filters[] = {"CSV (*.csv)", "Structured text (*.st)", "PLCopen XML (*.xml)"};
    const char *suffixes[] = {"csv", "st", "xml"};
    // The dialog starts in the project folder and suggests IO_Map with the kind's suffix.
    // Cancelling returns an empty path and nothing is written.
    const QString path = FileDialogs::saveFileName(this, m_folder, QLatin1String(filters[kind]), QLatin1String(suffixes[kind]),
                                                   QStringLiteral("IO_Map.") + QLatin1String(suffixes[kind]));
    if (path.isEmpty())
        return;
    const QByteArray bytes = kind == 0   ? ProcessImageExport::csv(m_image)
                             : kind == 1 ? ProcessImageExport::structuredText(m_image)
                                         : ProcessImageExport::plcopen(m_image);
    QString error;
    // The file is written through AtomicFile, and a failure reports the path and the reason.
    // Success shows nothing.
    if (!AtomicFile::write(path, bytes, &error))
        MessageBox::error(this, Lang::text(Txt::MsgNotWritten) + path + QStringLiteral(": ") + error);
}

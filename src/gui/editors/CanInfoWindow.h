#pragma once
#include <QDialog>
#include <array>

#include "core/editors/CanFrameFiles.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QUndoStack;
class Workspace;

// The window shared by "Info Receive" and "Info Send": the Cob-IDs of the frames of the frame
// file in a list, and for the selected frame the data-area position of each of its data bytes
// in eight fields. A field is stored when it is left; a value outside the area is refused, the
// focus returns to it, and the list stays on the frame the fields show until the value passes
// (the refused value is corrected, not lost). OK checks every position (Info Receive also that
// no byte of the area receives two CAN bytes) and writes the info file; Cancel discards
// everything. Each stored change can be undone (Ctrl+Z) and redone (Ctrl+Shift+Z) while the
// window is open.
class CanInfoWindow : public QDialog {
    Q_OBJECT
public:
    CanInfoWindow(Workspace &workspace, int converterType, bool receive, QWidget *parent = nullptr);

    // Reads the area size, the frames and their positions; selects the first frame.
    void FormShow();
    void Set_Lang();
    // Leaving field `byte` (1..8): stores its value, or shows the error and returns false.
    bool EditExit(int byte);
    // The check of OK: every position in the area; for Info Receive no byte used twice.
    bool Controlla_dati();

    const QList<CanFrameInfo> &frames() const { return m_frames; }
    int areaSize() const { return m_areaSize; }
    int selectedFrame() const;
    void selectFrame(int frame);
    QUndoStack *undoStack() const { return m_undo; }
    bool receive() const { return m_receive; }

public slots:
    void ListBox1Click();
    void bitbtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int text(int offset) const;        // language entry of the window's own texts
    void showFrame();
    // Stores a position as one undoable step.
    void storePosition(int frame, int byte, int position);
    void applyPosition(int frame, int byte, int position);
    // A field the user changed that was refused: the frame may not change until it passes.
    bool pendingFieldRefused();
    // The list's current and selected row: the frame the fields show.
    void keepListOnShownFrame();

    Workspace &m_workspace;
    int m_type;
    bool m_receive;
    int m_areaSize = 0;
    QList<CanFrameInfo> m_frames;
    int m_shownFrame = -1;
    int m_refusedField = -1;           // 0-based field whose last exit was refused
    bool m_inExit = false;

    QLabel *m_swCode = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_cobIdHeader = nullptr;
    QGroupBox *m_bytes = nullptr;
    QListWidget *m_list = nullptr;
    std::array<QFrame *, 8> m_panels{};
    std::array<QLabel *, 8> m_byteLabels{};
    std::array<QLineEdit *, 8> m_edits{};
    std::array<QLabel *, 8> m_ofLabels{};
    std::array<QLabel *, 8> m_notInUse{};
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QUndoStack *m_undo;
};

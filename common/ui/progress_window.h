#pragma once
// TfrmProgr: the modal progress window (" Индикатор процесса") of a
// TVProgress run: the bar with its values, the times, the stage, the stop and
// close buttons, the protocol with its menu and the line counter.

#include "common/progress.h"

#include <QDialog>

class QLabel;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lx::ui {

class TfrmProgr : public QDialog, public IProgressView
{
    Q_OBJECT
public:
    explicit TfrmProgr(QWidget *parent = nullptr);
    // The component whose state the window shows and whose stop it runs.
    void Bind(TVProgress *progress) { m_progress = progress; }

    int RunModal(const std::function<void()> &start) override;
    void EndModal(int result) override;
    void Refresh(const TVProgress &progress, std::size_t firstNewLine) override;
    void ProtocolCleared() override;
    void Stopped() override;

    // For tests and the menu.
    QPushButton *StopButton() const { return m_stop; }
    QPushButton *CloseButton() const { return m_close; }
    QPushButton *ProtocolButton() const { return m_protButton; }
    QPlainTextEdit *ProtocolEdit() const { return m_protocol; }
    QString LabelText(const char *name) const;
    // Refreshes the window's times from the component (also once a second).
    void UpdateTimes();

protected:
    void reject() override; // Escape: stop, then close
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showProtocol(bool visible);
    void protocolMenu(const QPoint &pos);

    TVProgress *m_progress = nullptr;
    QProgressBar *m_bar;
    QLabel *m_beg, *m_cur, *m_end, *m_elapsed, *m_total, *m_remaining, *m_status;
    QLabel *m_panelLines, *m_panelStatus;
    QPushButton *m_stop, *m_close, *m_protButton;
    QGroupBox *m_protGroup;
    QPlainTextEdit *m_protocol;
    QTimer *m_timer;
};

// A TVProgress with its window, as the program runs one.
class TQtProgress
{
public:
    TQtProgress(IMessages &messages, QWidget *parent = nullptr);
    TVProgress &Progress() { return m_progress; }
    TfrmProgr &Window() { return m_window; }

private:
    TfrmProgr m_window;
    TVProgress m_progress;
};

} // namespace lx::ui

#pragma once
// TfrmUpdate: the updater's window. In host mode it shows the log page while a
// run is in progress (when the host asks for it); run on its own it is the
// update wizard, of which the log page exists so far.

#include "updater/update_window.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace lx::upd {

class TfrmUpdate : public QDialog, public IUpdateWindow
{
    Q_OBJECT

public:
    explicit TfrmUpdate(UpdateEngine &engine, QWidget *parent = nullptr);
    ~TfrmUpdate() override;

    // IUpdateView
    void AddLogPageLine(const std::string &line) override;
    void ClearLogPage() override;
    void ScrollLogPageToStart() override;
    void SetStatus(const std::string &text, bool alert) override;
    void ClearCheckList() override {}
    void AddCheckRow(int, const std::string &) override {}
    void ShowPage(WizardPage page) override;
    void SetBusy(bool busy) override;
    void SetHourglass(bool on) override;
    void SetNavigation(bool backNextVisible, bool closeEnabled) override;
    void SetNextEnabled(bool enabled) override;
    void ShowWait(const std::string &text) override;
    void HideWait() override;
    void ProcessEvents() override;

    // IUpdateWindow
    int ExecModal() override;
    void SetShowInHost(bool show) override;
    void *Sender() override { return static_cast<QDialog *>(this); }

    QString logText() const;
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    UpdateEngine &m_engine;
    QStackedWidget *m_pages;
    QPlainTextEdit *mmLog;
    QLabel *lbMessage;
    QLabel *m_wait;
    QPushButton *m_back, *m_next, *m_close;
    bool m_busy = false;
    bool m_hourglass = false;
};

} // namespace lx::upd

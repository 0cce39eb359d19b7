#pragma once
// A working window for the tests: it reports whether it shows an edit panel
// (as the certificate editor does), the state of its data set, records the
// data-set commands it receives and can refuse to close.

#include "app/ui/certificate_editor_view.h"
#include "app/ui/dataset_view.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace lx::test {

class TestChild : public QWidget, public ui::ICertificateEditorView, public ui::IDataSetView
{
public:
    explicit TestChild(const QString &title, std::vector<std::string> *closeLog = nullptr)
        : m_closeLog(closeLog)
    {
        setWindowTitle(title);
        edit = new QLineEdit(this);
        auto *l = new QVBoxLayout(this);
        l->addWidget(edit);
    }

    bool ShowsEditPanel() const override { return editPanel; }
    ui::DataSetState dataSetState() const override { return state; }
    void dataSetCommand(ui::DataSetCommand command) override { received.push_back(command); }

    bool editPanel = false;
    bool refuseClose = false;
    ui::DataSetState state;
    std::vector<ui::DataSetCommand> received;
    QLineEdit *edit;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose) {
            event->ignore();
            return;
        }
        if (m_closeLog)
            m_closeLog->push_back(windowTitle().toStdString());
        event->accept();
    }

private:
    std::vector<std::string> *m_closeLog;
};

} // namespace lx::test

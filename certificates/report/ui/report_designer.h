#pragma once
// TfrmDesigner: the administrators' template designer. The page with its bands
// and their objects drawn as they print (with the expressions shown); objects
// selected, moved and resized with the mouse or in millimetres in the property
// panel; text, format, font and frame edited there; objects and bands added and
// deleted; the data sets' SQL edited in a dialog; preview; atomic save.

#include "certificates/report/ui/template_editing.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;

namespace lx {
class IMessages;
}

namespace lx::ui {

class TDesignCanvas;

class TfrmDesigner : public QDialog
{
    Q_OBJECT

public:
    TfrmDesigner(report::ReportTemplate tpl, std::filesystem::path file, IMessages &messages,
                 QWidget *parent = nullptr);
    ~TfrmDesigner() override;

    TTemplateEditing &Editing() { return m_edit; }
    TDesignCanvas *Canvas() const { return m_canvas; }
    const std::filesystem::path &File() const { return m_file; }

    QAction *actSave, *actPreview, *actAddText, *actAddLine, *actAddFrame, *actAddBarcode,
        *actDelete, *actAddBand, *actDeleteBand, *actDataSets, *actPage, *actClose;

    // Property panel: the selected object…
    QLineEdit *edName;
    QLabel *lbKind;
    QDoubleSpinBox *seX, *seY, *seW, *seH;
    QPlainTextEdit *mmText;
    QLineEdit *edFormat;
    QFontComboBox *cbFont;
    QDoubleSpinBox *seFontSize;
    QCheckBox *cbBold, *cbItalic, *cbWrap;
    QCheckBox *cbFrameLeft, *cbFrameTop, *cbFrameRight, *cbFrameBottom;
    QDoubleSpinBox *seFrameWidth, *seCellWidth;
    QComboBox *cbHAlign, *cbVAlign;
    // …or the selected band.
    QLabel *lbBandKind;
    QLineEdit *edBandName, *edGroup;
    QDoubleSpinBox *seBandHeight;
    QComboBox *cbDataSet;
    QStackedWidget *Properties;

    // Writes the template to its file atomically; false (with the error shown)
    // when it could not be written.
    bool Save();
    // Shows the template as it is now; set by the command that opened the designer.
    std::function<void(const report::ReportTemplate &)> PreviewTemplate;
    // The data-set dialog; replaceable for tests.
    std::function<bool(std::vector<report::DataSetDef> &, QWidget *)> EditDataSets;

    // Shows the selection and its values in the panel (after any change).
    void Refresh();

    // Escape: asks about unsaved changes as closing the window does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPanel();
    void applyBandFields();
    bool maySave();
    void updateTitle();

    TTemplateEditing m_edit;
    std::filesystem::path m_file;
    IMessages &m_messages;
    TDesignCanvas *m_canvas;
    QScrollArea *m_scroll;
    bool m_refreshing = false;
};

} // namespace lx::ui

#pragma once
// The edit panel: a clean picture of the paper certificate form with every
// control bound to its column. It shows the editor's record and hands each
// change the user makes to the editor; the rules live there.

#include "certificates/certificate_record.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace lx {
class TCertificateEditor;
}

namespace lx::ui {

class TBarcodeView;
class TDateField;
class TLookupEdit;
class TMkb10Edit;

class TCertificateForm : public QWidget
{
    Q_OBJECT

public:
    TCertificateForm(TCertificateEditor &editor, QWidget *parent = nullptr);

    // Shows the record and the rules' enabled states.
    void refresh();
    void refreshBarcode();
    // Runs an action of the user and shows a check's message; false when it
    // raised.
    void setErrorHandler(std::function<bool(const std::function<void()> &)> handler)
    {
        m_guard = std::move(handler);
    }
    void focusNumber();
    // False, with the message shown and the focus in the field, when a date
    // field holds typed text that is no date (checked before a save, so an
    // unparsed date never lets the old one be saved).
    bool AcceptTypedDates();

    // The control of a column (the line edit, date field, picker or box).
    QWidget *control(Col column) const { return m_controls.value(static_cast<int>(column)); }

    QRadioButton *rbMale, *rbFemale, *rbMainJob, *rbSecondJob;
    QCheckBox *cbPrimary, *cbDuplicate, *cbBoz, *cbClosed, *cbPregnYes, *cbPregnNo;
    TLookupEdit *edReason1, *edReason2, *edReason3, *edEmployer, *edVoucherOgrn;
    TLookupEdit *edRelation[2], *edBreach, *edMseResult;
    TLookupEdit *edDoctor[3], *edChairman[3], *edDoctorRole[3], *edDoctor2Role[3];
    TMkb10Edit *edMkb10;
    QLineEdit *edAge;
    QWidget *grpCare, *grpForm16;
    TBarcodeView *barcode;
    QToolButton *btElectroLN;
    QMenu *pmLN;
    QAction *mnuLNNew, *mnuLNCorr, *mnuLNClose;
    TDateField *dateField(Col column) const;

Q_SIGNALS:
    void barcodeDoubleClicked();
    void exchangeCommand(const QString &operation);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *label(const QString &text, int x, int y, int w = 0, int h = 22);
    QLineEdit *text(Col column, int x, int y, int w);
    QLineEdit *number(Col column, int x, int y, int w, int max);
    TDateField *date(Col column, int x, int y);
    QCheckBox *flag(Col column, const QString &caption, int x, int y, int w);
    TLookupEdit *lookup(Col column, int x, int y, int w);
    void place(QWidget *w, int x, int y, int width, int height = 22);
    void section(const QString &title, int y, int h, int w = 0);
    void bindLookups();
    bool guard(const std::function<void()> &f);
    void refuseDate(TDateField *field, const QString &typed);
    void required(QWidget *w);

    TCertificateEditor &m_editor;
    QHash<int, QWidget *> m_controls;
    QList<QPair<QString, QRect>> m_sections;
    std::function<bool(const std::function<void()> &)> m_guard;
    bool m_refreshing = false;
};

} // namespace lx::ui

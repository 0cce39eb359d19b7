/*
 * Builds and runs a modal dialog that asks for a list of typed values. TqvVerticalGrid turns each
 * TqvParameter into one field widget, places the fields by hand in a host widget that scrolls
 * vertically, and reads their values back. TfrmParamList puts the grid between a header and an
 * OK/Cancel panel, and keeps OK enabled only while no required value is blank.
 * TqvParamsDialog::Execute copies its settings into a fresh form, builds the fields, runs the form
 * and, only on accept, copies the values back into Params. Each field's change signal becomes
 * ParamChange, which drives UpdateOK and the optional OnParamsChange.
 */
#include "updater/ui/controls/params_dialog.h"

#include "updater/ui/controls/button_panel.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace lx::upd {

bool TqvParameter::Blank() const
{
    // An invalid variant or text made only of blanks counts as blank. An integer 0 reads "0" and
    // is not blank.
    return !Value.isValid() || Value.toString().trimmed().isEmpty();
}

// --- the grid --------------------------------------------------------------------------

TqvVerticalGrid::TqvVerticalGrid(QWidget *parent) : QScrollArea(parent)
{
    setWidget(new QWidget);
    // The host is sized by Relayout rather than by the scroll area. With no horizontal bar,
    // Relayout fits the width to the viewport, and only vertical scrolling remains.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

static QString WithCase(const QString &text, TEditCharCase charCase)
{
    switch (charCase) {
    case TEditCharCase::ecUpperCase:
        return text.toUpper();
    case TEditCharCase::ecLowerCase:
        return text.toLower();
    case TEditCharCase::ecNormal:
        break;
    }
    return text;
}

void TqvVerticalGrid::SetParams(const TqvParameters &params)
{
    // The old fields go; their labels follow through the destroyed link each label holds.
    for (QWidget *f : m_fields)
        delete f;
    m_fields.clear();
    m_params = params;
    QWidget *host = widget();
    // Exactly one entry goes into m_fields per parameter, separators included, so field index
    // equals parameter index. Field, FieldValue and Relayout depend on that.
    for (int i = 0; i < static_cast<int>(m_params.size()); ++i) {
        const TqvParameter &p = m_params[static_cast<size_t>(i)];
        QWidget *field = nullptr;
        LabeledField *labeled = nullptr;
        // The index is captured per field, so ParamChange names the parameter that changed.
        auto changed = [this, i] { Q_EMIT ParamChange(this, i); };
        switch (p.ParamType) {
        case TqvParamType::ptSeparator:
            field = new TqvBevelPanel(p.Caption, host);
            break;
        case TqvParamType::ptString:
        case TqvParamType::ptInteger:
        case TqvParamType::ptFloat: {
            auto *edit = new TqvLabeledEditControl(host);
            edit->SetEditType(p.ParamType == TqvParamType::ptInteger ? TqvEditType::etInteger
                              : p.ParamType == TqvParamType::ptFloat ? TqvEditType::etFloat
                                                                     : TqvEditType::etString);
            // Only whether PasswordChar is set matters here; any non-null character switches the
            // edit to password echo.
            if (!p.PasswordChar.isNull())
                edit->setEchoMode(QLineEdit::Password);
            edit->setReadOnly(p.ReadOnly);
            edit->setText(p.Value.isValid() ? p.Value.toString() : QString());
            const TEditCharCase charCase = p.CharCase;
            // textEdited fires for user edits only. The setText inside does not fire it again, so
            // the case change does not loop, and the cursor is put back where it was.
            connect(edit, &QLineEdit::textEdited, edit, [edit, charCase](const QString &t) {
                const QString cased = WithCase(t, charCase);
                if (cased != t) {
                    const int pos = edit->cursorPosition();
                    edit->setText(cased);
                    edit->setCursorPosition(pos);
                }
            });
            // This is connected after the initial setText, so filling in the value emits no
            // ParamChange.
            connect(edit, &QLineEdit::textChanged, this, changed);
            field = edit;
            labeled = edit;
            break;
        }
        case TqvParamType::ptPickList: {
            auto *combo = new TqvLabeledComboControl(host);
            combo->SetDropDownList(true);
            combo->addItems(p.PickListOptions.Items);
            // findText gives -1 for a value missing from Items, which leaves the combo with
            // nothing chosen.
            combo->setCurrentIndex(p.Value.isValid() ? combo->findText(p.Value.toString()) : -1);
            // A combo has no read-only mode, so a read-only pick list is disabled instead.
            combo->setEnabled(!p.ReadOnly);
            if (p.PickListOptions.ShowDescription)
                combo->setToolTip(p.PickListOptions.Description);
            connect(combo, &QComboBox::currentTextChanged, this, changed);
            field = combo;
            labeled = combo;
            break;
        }
        case TqvParamType::ptMemo: {
            auto *memo = new TqvLabeledMemoControl(host);
            memo->setPlainText(p.Value.isValid() ? p.Value.toString() : QString());
            memo->setReadOnly(p.ReadOnly);
            // The fixed height also sets the maximum height, which Relayout uses for the memo.
            memo->setFixedHeight(ScaledPixels(this, 60));
            connect(memo, &QPlainTextEdit::textChanged, this, changed);
            field = memo;
            labeled = memo;
            break;
        }
        }
        if (labeled) {
            labeled->EditLabel()->setText(p.Caption);
            labeled->SetLabelPosition(LabelPosition);
            labeled->SetLabelSpacing(LabelSpacing);
            // LabelWidth is a least width: a longer caption in a larger font
            // is not cut.
            const QSize hint = labeled->EditLabel()->sizeHint();
            // Example: with LabelWidth 100 at 96 dots per inch and a caption whose hint is 130
            // wide, the label gets 130; a caption hinted at 70 gets 100. The label keeps that
            // width because Follow only applies the size hint to labels that have not been sized.
            if (LabelWidth > 0)
                labeled->EditLabel()->resize(std::max(ScaledPixels(this, LabelWidth), hint.width()),
                                             hint.height());
        }
        // Hiding the field also hides its label through the label's event filter.
        field->setVisible(p.Visible);
        m_fields.push_back(field);
    }
    Relayout();
}

QWidget *TqvVerticalGrid::Field(int index) const
{
    QWidget *f = m_fields.at(static_cast<size_t>(index));
    // Separators report nullptr, so callers only ever get editable fields. at() throws
    // std::out_of_range for a bad index.
    return qobject_cast<TqvBevelPanel *>(f) ? nullptr : f;
}

QVariant TqvVerticalGrid::FieldValue(int index) const
{
    QWidget *f = m_fields.at(static_cast<size_t>(index));
    if (auto *edit = qobject_cast<QLineEdit *>(f))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(f))
        return combo->currentIndex() < 0 ? QVariant() : QVariant(combo->currentText());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(f))
        return memo->toPlainText();
    // Separators fall back to the value stored in their parameter.
    return m_params.at(static_cast<size_t>(index)).Value;
}

const TqvParameters &TqvVerticalGrid::Params()
{
    // The stored values are refreshed from the fields on every call. This makes the method
    // non-const, and UpdateOK calls it on every change.
    for (int i = 0; i < static_cast<int>(m_params.size()); ++i)
        m_params[static_cast<size_t>(i)].Value = FieldValue(i);
    return m_params;
}

void TqvVerticalGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    Relayout();
}

void TqvVerticalGrid::Relayout()
{
    const int border = ScaledPixels(this, BorderMargin);
    // Labels to the left need the LeftMargin column; labels above leave only the border.
    const int left =
        LabelPosition == TqvLabelPosition::llLeft ? ScaledPixels(this, LeftMargin) : border;
    const int right = ScaledPixels(this, RightMargin);
    // The width never drops below the margins plus 20, so a field's width stays positive in a tiny
    // viewport.
    const int width = std::max(viewport()->width(), left + right + 20);
    int y = border;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        QWidget *f = m_fields[i];
        if (!m_params[i].Visible)
            continue;
        auto *labeled = dynamic_cast<LabeledField *>(f);
        // A label above takes its own height plus the spacing before its field. Example at 96 dots
        // per inch with border 4, a 14-high label, spacing 2, an edit hinted 22 high and
        // BetweenMargin 16: the edit goes at y 4+14+2 = 20, and the next entry starts at 20+22+16
        // = 58.
        if (labeled && LabelPosition == TqvLabelPosition::llAbove)
            y += labeled->EditLabel()->height() + ScaledPixels(this, LabelSpacing);
        // Separators span from the border and ignore the label column.
        const int x = qobject_cast<TqvBevelPanel *>(f) ? border : left;
        const int h =
            f->maximumHeight() < QWIDGETSIZE_MAX ? f->maximumHeight() : f->sizeHint().height();
        f->setGeometry(x, y, width - x - right, h);
        y += h + ScaledPixels(this, BetweenMargin);
    }
    // The host grows to the content, which gives the scroll area its vertical range.
    widget()->resize(width, y + border);
}

// --- the window ------------------------------------------------------------------------

TfrmParamList::TfrmParamList(QWidget *parent) : QDialog(parent)
{
    pnlHeader = new QWidget(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    // The white background is drawn only because autoFillBackground is on.
    pnlHeader->setAutoFillBackground(true);
    QPalette pal = pnlHeader->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlHeader->setPalette(pal);
    imgHeader = new QLabel(pnlHeader);
    lbCaption = new QLabel(pnlHeader);
    // The header's texts come from an update package: never markup.
    lbCaption->setTextFormat(Qt::PlainText);
    QFont bold = lbCaption->font();
    bold.setBold(true);
    lbCaption->setFont(bold);
    lbDescription = new QLabel(pnlHeader);
    lbDescription->setTextFormat(Qt::PlainText);
    lbDescription->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->addWidget(lbCaption);
    texts->addWidget(lbDescription, 1);
    auto *headerRow = new QHBoxLayout;
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(imgHeader);
    auto *line = new QFrame(pnlHeader);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *headerLayout = new QVBoxLayout(pnlHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    // The row sits in its own widget so that Execute can reach its layout through
    // lbCaption->parentWidget() and change the left margin.
    auto *inner = new QWidget(pnlHeader);
    inner->setLayout(headerRow);
    headerLayout->addWidget(inner, 1);
    headerLayout->addWidget(line);

    vgParams = new TqvVerticalGrid(this);

    actOK = new QAction(QStringLiteral("&OK"), this);
    actCancel = new QAction(QStringLiteral("О&тмена"), this);
    pnlButtons = new TqvButtonPanel(this);
    pnlButtons->SetAlign(TAlign::alBottom);
    // actOK and actCancel are what UpdateOK and the modal result act on through the panel's OK and
    // Cancel buttons.
    pnlButtons->AddOkCancel(actOK, actCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlHeader);
    layout->addWidget(vgParams, 1);
    layout->addWidget(pnlButtons);

    connect(vgParams, &TqvVerticalGrid::ParamChange, this, [this] { UpdateOK(); });
}

void TfrmParamList::UpdateOK()
{
    bool ok = true;
    for (const auto &p : vgParams->Params())
        if (p.Required && p.ParamType != TqvParamType::ptSeparator && p.Blank())
            ok = false;
    actOK->setEnabled(ok);
}

bool TqvParamsDialog::Execute(QWidget *parent)
{
    // The form lives on the stack and is destroyed when Execute returns.
    TfrmParamList form(parent);
    form.setWindowTitle(Title);
    form.lbCaption->setText(HeaderCaption);
    form.lbDescription->setText(HeaderDescription);
    switch (ShowHeader) {
    case TqvHeaderType::htNone:
        form.pnlHeader->hide();
        break;
    case TqvHeaderType::htOnlyCaption:
        form.imgHeader->hide();
        form.lbDescription->hide();
        // A header with only its caption gets an 8-pixel left margin and a 30-pixel height, both
        // scaled.
        form.lbCaption->parentWidget()->layout()->setContentsMargins(ScaledPixels(&form, 8), 0, 0,
                                                                     0);
        form.pnlHeader->setFixedHeight(ScaledPixels(&form, 30));
        break;
    case TqvHeaderType::htStandard:
        form.pnlHeader->setFixedHeight(ScaledPixels(&form, 60));
        break;
    }
    // The application's window icon, when chosen, takes the place of HeaderImage. A null icon
    // leaves the image label empty.
    const QIcon logo = HeaderImageAppIcon ? QApplication::windowIcon() : HeaderImage;
    if (!logo.isNull())
        form.imgHeader->setPixmap(logo.pixmap(ScaledPixels(&form, 48)));
    form.resize(ScaledPixels(&form, DialogWidth), ScaledPixels(&form, DialogHeight));

    form.vgParams->LabelPosition = LabelPosition;
    form.vgParams->LabelWidth = LabelWidth;
    // With labels above, each field is spaced 16 from the next; with labels to the left,
    // DividerPos sets the label column.
    if (LabelPosition == TqvLabelPosition::llAbove)
        form.vgParams->BetweenMargin = 16;
    else
        form.vgParams->LeftMargin = DividerPos;
    // These settings must be in place before SetParams, which reads them while it builds the
    // fields and labels.
    form.vgParams->SetParams(Params);
    // Filling the fields emits no change, so the first OK state is worked out here.
    form.UpdateOK();
    if (OnParamsChange)
        QObject::connect(
            form.vgParams, &TqvVerticalGrid::ParamChange, &form,
            [this, &form](TqvVerticalGrid *, int index) { OnParamsChange(form, index); });

    if (form.exec() != QDialog::Accepted)
        return false;
    // The values are copied back only on accept; on cancel, Params keeps the values it came in
    // with.
    Params = form.vgParams->Params();
    return true;
}

} // namespace lx::upd

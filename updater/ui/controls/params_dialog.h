#pragma once
// The parameter dialog: TqvParamsDialog asks for a list of typed values
// (TqvParameters) in its window TfrmParamList, which shows one labeled field
// per parameter in the grid TqvVerticalGrid.

#include "updater/ui/controls/labeled_fields.h"

#include <QDialog>
#include <QIcon>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <vector>

class QLabel;

namespace lx::upd {

class TqvButtonPanel;

enum class TqvParamType { ptSeparator, ptString, ptInteger, ptFloat, ptPickList, ptMemo };
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum class TqvHeaderType { htNone, htOnlyCaption, htStandard };

struct TqvPickListOptions
{
    QStringList Items;
    QString Description;
    bool ShowDescription = false;
};

struct TqvParameter
{
    QString Caption;
    TEditCharCase CharCase = TEditCharCase::ecNormal;
    TqvParamType ParamType = TqvParamType::ptString;
    QChar PasswordChar; // null: none
    TqvPickListOptions PickListOptions;
    bool ReadOnly = false;
    bool Required = false;
    QVariant Value;
    bool Visible = true;

    // A required value that is missing or only blanks.
    bool Blank() const;
};
using TqvParameters = std::vector<TqvParameter>;

class TqvVerticalGrid : public QScrollArea
{
    Q_OBJECT

public:
    explicit TqvVerticalGrid(QWidget *parent = nullptr);

    int BetweenMargin = 4;
    int BorderMargin = 4;
    TqvLabelPosition LabelPosition = TqvLabelPosition::llLeft;
    int LabelSpacing = 2;
    int LabelWidth = 0; // least width of the labels; 0: as wide as their text
    int LeftMargin = 80;
    int RightMargin = 4;

    // Builds the fields for params (replacing earlier ones).
    void SetParams(const TqvParameters &params);
    // The parameters with the values the fields hold now.
    const TqvParameters &Params();
    // The field of parameter index (nullptr for a separator).
    QWidget *Field(int index) const;

    void Relayout();

Q_SIGNALS:
    // OnParamChange
    void ParamChange(TqvVerticalGrid *sender, int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariant FieldValue(int index) const;

    TqvParameters m_params;
    std::vector<QWidget *> m_fields;
};

class TfrmParamList : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmParamList(QWidget *parent = nullptr);

    QWidget *pnlHeader;
    QLabel *imgHeader;
    QLabel *lbCaption;
    QLabel *lbDescription;
    TqvVerticalGrid *vgParams;
    TqvButtonPanel *pnlButtons;
    QAction *actOK;
    QAction *actCancel;

    // OK is enabled while no required parameter is blank.
    void UpdateOK();
};

class TqvParamsDialog
{
public:
    int DialogHeight = 300;
    int DialogWidth = 300;
    int DividerPos = 80;
    QString HeaderCaption;
    QString HeaderDescription;
    QIcon HeaderImage;
    bool HeaderImageAppIcon = false;
    TqvLabelPosition LabelPosition = TqvLabelPosition::llLeft;
    int LabelWidth = 0; // least width of the labels; 0: as wide as their text
    TqvParameters Params;
    TqvHeaderType ShowHeader = TqvHeaderType::htStandard;
    QString Title;
    // OnParamsChange
    std::function<void(TfrmParamList &, int index)> OnParamsChange;

    // Shows the dialog modally; on OK the values go back into Params.
    bool Execute(QWidget *parent = nullptr);
};

} // namespace lx::upd

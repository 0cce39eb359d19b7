#pragma once
// The reference book windows opened from "Справочники": the six simple
// books (two of them serve two commands each and switch their list) and the
// staff book. Each declares its table through its book core and sets its
// caption; T_Reference does the rest.

#include "references/ui/reference_window.h"

namespace lx {
class TCauseDisabilityBook;
class TInsuredsBook;
} // namespace lx

namespace lx::ui {

class TfrmRefCsDisbl : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefCsDisbl(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
    // false: "Причины нетрудоспособности" (IS_DOPCODE 0); true: the additional causes.
    void SetAdditional(bool additional);
    TCauseDisabilityBook &Causes();
};

class TfrmRefRltvLnk : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefRltvLnk(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
};

class TfrmRefViolTrt : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefViolTrt(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
};

class TfrmRefStsDsblt : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefStsDsblt(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
};

class TfrmRefProffession : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefProffession(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
};

class TfrmRefInshrds : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefInshrds(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
    // false: "Организации" (id_tpi 0, no OGRN); true: "Санатории" (id_tpi 1, OGRN shown).
    void SetSanatoriums(bool sanatoriums);
    TInsuredsBook &Insureds();
};

class TfrmReferenceEmplMed : public T_Reference
{
    Q_OBJECT

public:
    TfrmReferenceEmplMed(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
};

// Binds the commands of "Справочники" that open these windows, and "Данные
// ЛПУ" of "Настройки" that opens the institution book.
void BindReferenceBooks(TDMm &dmm);

} // namespace lx::ui

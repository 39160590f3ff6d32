// The selections of MURAN0, MURAN1, MURAN2 and MURANC: each only describes its list.

#include "platform/muran0.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/muranc.h"
#include "suite/muran/selection.h"

namespace zolta {

using dicta::buffer;
using muran::offer;

namespace {

// Reads the company at each call, so a list opened after a change of company follows the new one.
db::Sql of_company() { return {"COMPANIA = ?", GLO.CIAUSR}; }

// An empty range lists all third parties.
void select_third_party(db::Sql range)
{
    offer<PRO>(
        "Terceros",
        {{"Tercero", &PRO::IDTERCERO, "s20"}, {"Razón Social", &PRO::RAZONSOCIAL, "s60"}, {"Nit", &PRO::NIT, "s20"}},
        "IDTERCERO", "RAZONSOCIAL", std::move(range));
}

/// For the many tables that are a code and a description.
template <db::Record T, class Code>
void select_code(std::string title, Code T::*code, db::Sql range = {})
{
    // The column name for the order is taken from the member itself: &MND::MONEDA orders by
    // "MONEDA". T must also have a DESCRIPCION, which gives the order by name.
    offer<T>(std::move(title), {{"Código", code, "s30"}, {"Descripción", &T::DESCRIPCION, "s60"}},
             db::only(code).columns.front().name, "DESCRIPCION", std::move(range));
}

} // namespace

void muran0::BRWPRO() { select_third_party({}); }

// The title shows the index as it was given, while the search uses capitals.
void muran0::BRWDTS() { select_code("Valores de " + GLO.INDICE, &DTS::CODIGO, {"INDICE = ?", upper(GLO.INDICE)}); }

void muran0::BRWDTX()
{
    // The values follow the order of the question marks: first the company, then the index.
    select_code("Valores de " + GLO.INDICE, &DTX::CODIGO, of_company() + db::Sql{"AND INDICE = ?", upper(GLO.INDICE)});
}

void muran0::SLCCPCA()
{
    // Kept because the buffer doubles as the list's starting position and may be filled in below.
    const CPC primed = buffer<CPC>();
    // With no year given the list starts at the current month: in March 2024, at "2024" and "03".
    if (primed.ANO.empty())
        buffer<CPC>() = {.ANO = format(today().year(), "n04"), .MES = format(today().month(), "n02")};
    offer<CPC>("Periodos Contables",
               {{"Año", &CPC::ANO, "s4"},
                {"Mes", &CPC::MES, "s2"},
                {"Desde", &CPC::F_INICIAL, "d6."},
                {"Hasta", &CPC::F_FINAL, "d6."},
                {"Estado", [](const CPC& period) { return period.CERRADO ? "Cerrado" : "Abierto"; }, "s10"}},
               "ANO, MES", {}, of_company());
    // After a cancel the caller finds its own values again and not the month proposed here.
    if (!dicta::completed())
        buffer<CPC>() = primed;
}

void muran0::SLCCPCG() { SLCCPCA(); }

void muran1::SLCPROCATG()
{
    // Rows with a blank category are offered for both words; any other GLO.STRING lists everyone.
    const bool narrowed = GLO.STRING == "Cliente" || GLO.STRING == "Proveedor";
    select_third_party(narrowed ? db::Sql{"CATEGORIA IN (?, '')", GLO.STRING} : db::Sql{});
}

void muran1::SLCPROEPR()
{
    // Starts the list at the third party in PRO's buffer and keeps the previous SCE row for a
    // cancel.
    const SCE primed = std::exchange(buffer<SCE>(), {.IDTERCERO = buffer<PRO>().IDTERCERO});
    // Leaves out branches whose third party is not in PRO, so the lookup of RAZONSOCIAL has a row
    // to find.
    offer<SCE>("Empleadores",
               {{"Empleador", &SCE::IDTERCERO, "s20"},
                {"Razón Social", [](const SCE& branch) { return db::find_or_blank<PRO>(branch.IDTERCERO).RAZONSOCIAL; },
                 "s60"},
                {"Sucursal", &SCE::IDSUCURSAL, "s20"},
                {"Descripción", &SCE::DESCRIPCION, "s60"}},
               "IDTERCERO", {}, {"IDTERCERO IN (SELECT IDTERCERO FROM PRO)"});
    // The caller gets a matching pair: the chosen branch in SCE and its third party in PRO. A
    // cancel restores SCE, and PRO was never touched.
    if (dicta::completed())
        buffer<PRO>() = db::find_or_blank<PRO>(buffer<SCE>().IDTERCERO);
    else
        buffer<SCE>() = primed;
}

void muran1::BRWFUN()
{
    offer<FUN>("Funcionarios", {{"Código", &FUN::IDFUNCIONARIO, "s20"}, {"Nombre", &FUN::NOMBRE, "s60"}},
               "IDFUNCIONARIO", "NOMBRE");
}

void muran1::SLCFUN() { BRWFUN(); }

void muran1::BRWARTL()
{
    offer<ARTL>("Lotes", {{"Lote", &ARTL::LOTENROINTERNO, "s40"}, {"Artículo", &ARTL::ARTICULO, "s16"}},
                "LOTENROINTERNO");
}

void muran1::BRWMND() { select_code("Monedas", &MND::MONEDA); }

void muran2::SLCCDJ() { select_code("Cajas", &CDJ::CAJA); }

void muran2::BRWJTFJ() { select_code("Tipos de Documento", &JTFJ::TIPO_FAC); }

void muran2::BRWCPJ() { select_code("Conceptos de Caja", &CPJ::CPTCDJ); }

void muran2::SLCJFP_FAC()
{
    // The caller must have put the CAJA in JFP's buffer. The description is looked up in FPF row
    // by row, and no order by name is offered.
    offer<JFP>(
        "Formas de Pago",
        {{"Código", &JFP::FORMAPAGO, "s16"},
         {"Descripción", [](const JFP& form) { return db::find_or_blank<FPF>(form.FORMAPAGO).DESCRIPCION; }, "s30"}},
        "FORMAPAGO", {}, {"CAJA = ?", buffer<JFP>().CAJA});
}

void muran2::BRWBCO()
{
    // Three columns make up the order, so the list starts at the bank, branch and account in the
    // buffer.
    offer<BCT>("Cuentas Bancarias",
               {{"Banco", &BCT::BANCO, "s4"},
                {"Nombre", [](const BCT& account) { return db::find_or_blank<BCO>(account.BANCO).DESCRIPCION; }, "s40"},
                {"Sucursal", &BCT::SUCURSAL, "s20"},
                {"Cuenta", &BCT::CTA_BCO, "s20"},
                {"Descripción", &BCT::DESCRIPCION, "s40"}},
               "BANCO, SUCURSAL, CTA_BCO");
    // By now the buffer holds the chosen account. BCU gets the row of its bank and branch, or a
    // new one with just those two filled in; after a cancel it stays as it was.
    if (const BCT& account = buffer<BCT>(); dicta::completed())
        buffer<BCU>() = db::find<BCU>(account.BANCO, account.SUCURSAL).value_or(BCU{account.BANCO, account.SUCURSAL});
}

// Only the current company's codes are offered, as with the voucher types below.
void muran2::BRWTRF() { select_code("Transacciones", &TRF::TRANSACCION, of_company()); }

void muranc::SLCCBT() { select_code("Tipos de Comprobante", &CBT::COMPROBANTE, of_company()); }

} // namespace zolta

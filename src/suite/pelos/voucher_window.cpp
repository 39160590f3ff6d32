// The window that pays a third party's commitments with a voucher.

#include <algorithm>

#include "platform/pelos1.h"
#include "platform/treno.h"
#include "runtime/ui/list.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"

namespace zolta {

namespace {

constexpr auto title = "Comprobante de Compromisos";
constexpr auto voucher_series = "CCIG";

// Rounded to cents because pay() compares two of these with !=, where a stray binary fraction
// would pass for a change. A total of 500.00 with 180.50 paid leaves 319.50.
double balance(const FCT& commitment) { return rounded(commitment.VR_TOTAL - commitment.ACUM_PAG, 2); }

// Serves both the total on the window and the voucher's VALOR, so both are reckoned alike. An
// empty list gives 0.
double balance_of(const std::vector<FCT>& commitments)
{
    Decimal sum;
    for (const FCT& commitment : commitments)
        sum += balance(commitment);
    return sum.to_double();
}

// The result is false in every case, so that generate() can show the reason and give up in one
// statement.
bool refuse(const std::string& reason)
{
    ui::message(reason, title, ui::Icon::warning);
    return false;
}

/// What the working desk takes as money: neither a refund, a discount nor more credit.
std::vector<ui::Option> forms_of_payment()
{
    std::vector<ui::Option> options;
    // In the ordering, a condition that is false sorts before one that is true, so forms with
    // IND_SALDO filled in come first. The order also decides the default, as run() preselects the
    // first option.
    for (const FPF& form : db::select<FPF>("JOIN JFP ON JFP.FORMAPAGO = FPF.FORMAPAGO WHERE JFP.CAJA = ? "
                                           "AND JFP.IND_PORCTJ <> '1' AND UPPER(FPF.NTZ) = 'DB' "
                                           "AND UPPER(FPF.TIPO_FP) NOT IN ('CO', 'PR') "
                                           "ORDER BY FPF.IND_SALDO = '', FPF.IND_BANCO, FPF.FORMAPAGO",
                                           GLO.CAJA))
        options.emplace_back(form.DESCRIPCION, form.FORMAPAGO);
    return options;
}

/// Each stores its place among `accounts`.
std::vector<ui::Option> account_options(const std::vector<BCT>& accounts)
{
    std::vector<ui::Option> options;
    // The size is read before the entry is added, so the first account stores 0 and the second 1.
    // pay() uses that number as an index into accounts_, so leaving out or reordering accounts
    // here would pay from the wrong one.
    for (const BCT& account : accounts)
        options.emplace_back(concat(db::find_or_blank<BCO>(account.BANCO).DESCRIPCION, "  ", account.CTA_BCO),
                             options.size());
    return options;
}

// Holds one voucher in the making. The constructor fills in what is known beforehand, and
// generate() sets number, key and value at each attempt, overwriting those of a refused one. The
// controls are bound to form_, document_ and account_, from which pay() takes the details of each
// line.
class VoucherWindow {
public:
    VoucherWindow(std::string_view third_party, std::string_view module)
        : voucher_{.COMPANIA = GLO.CIAUSR,
                   .CLASE = GLO.CLASE_NOM,
                   .IDTERCERO = third_party,
                   .FECHA = GLO.FEC_APERT.empty() ? today() : GLO.FEC_APERT,
                   .CAJA = GLO.CAJA,
                   .TURNO = GLO.TURNO,
                   .USUARIO = GLO.USUARIO,
                   .MODULO = module}
    {}

    void run()
    {
        const auto forms = forms_of_payment();
        // With no form of payment on offer this stays empty, which keeps the button that generates
        // the voucher disabled.
        form_ = forms.empty() ? "" : forms.front().value.text();
        const Value name = concat(voucher_.IDTERCERO, "  ", db::find_or_blank<PRO>(voucher_.IDTERCERO).RAZONSOCIAL);
        list_pending();

        ui::Window window{
            title,
            ui::Column{ui::Display{"Tercero :", name, "s70"}.strong(), commitments_.control(8),
                       ui::Row{ui::DropList{"?Form", "&Forma de Pago :", form_, forms},
                               ui::Entry{"?Document", "&Documento :", document_, "s16"}, ui::Spacer{},
                               ui::Display{"Total :", [this] { return balance_of(commitments_.marked()); }, "n-17.2"}
                                   .named("?Total")
                                   .strong()},
                       ui::DropList{"?Account", "&Cuenta :", account_, account_options(accounts_)}.enabled_when(
                           [this] { return needs_account(); }),
                       ui::Row{ui::Button{"?MarkAll", "Marcar &Todos", [this] { commitments_.mark_all(); }},
                               ui::Spacer{},
                               ui::Button{"?OK", "&Generar", [&] { generate() ? window.complete() : list_pending(); }}
                                   .as_default()
                                   .enabled_when([this] { return commitments_.any_marked() && !form_.empty(); }),
                               ui::CloseButton{"?Close", "&Salir"}}}};
        window.run();
    }

private:
    // Runs before the window opens and again after each refusal, so that the user goes on from the
    // balances as they are now stored.
    void list_pending()
    {
        commitments_.assign(db::select<FCT>("WHERE IDTERCERO = ? AND COMPANIA = ? AND CLASE = ? AND ESTADO = '' "
                                            "AND VR_TOTAL > ACUM_PAG ORDER BY F_VENCE, N_FACTURA, CNSFCT",
                                            voucher_.IDTERCERO, voucher_.COMPANIA, voucher_.CLASE));
    }

    /// A cheque or a transfer cannot be authorised without the account that it goes to.
    bool needs_account() const { return !accounts_.empty() && db::find_or_blank<FPF>(form_).IND_BANCO == "1"; }

    bool generate()
    {
        // At least one commitment must be marked, since paid.back() is read at the end; the
        // button's condition ensures it. pay() updates these copies, not the rows of the list.
        std::vector<FCT> paid = commitments_.marked();
        if (std::ranges::any_of(paid, [&](const FCT& each) { return each.MONEDA != paid.front().MONEDA; }))
            return refuse("Los compromisos de un comprobante deben ser de una misma moneda");

        // Opened before the number is drawn, so that number, voucher, lines and paid amounts stand
        // or fall together. If the third commitment is refused, the first two are not paid either,
        // and the number goes back to its series.
        db::Transaction transaction;
        voucher_.N_CBTE = treno::OGENGCSS(voucher_series);
        if (voucher_.N_CBTE.empty())
            return refuse(concat("Defina el consecutivo ", voucher_series));
        // The key that ties the lines to the voucher, so it must be set before pay() runs. Company
        // 01, site 02 and number 57 give 01-02-57.
        voucher_.CNSCIG = concat(GLO.CIAUSR, "-", GLO.IDSEDE, "-", voucher_.N_CBTE);
        voucher_.VALOR = balance_of(paid);
        db::insert(voucher_);
        for (FCT& commitment : paid)
            if (!pay(commitment))
                return refuse("Otra estación cambió el compromiso " + commitment.N_FACTURA);
        transaction.commit();

        GLO.STRING = voucher_.CNSCIG;
        dicta::buffer<FCT>() = paid.back();
        return true;
    }

    /// Writes the line that pays off a commitment, unless that is no longer as the user saw it.
    bool pay(FCT& commitment) const
    {
        const double value = balance(commitment);
        // The row is locked before it is compared, so no other workstation can pay it between the
        // check and the update. If the user saw 500 owing and 200 has been paid since, the balance
        // is now 300 and the commitment is refused; so is one that is gone or has got an ESTADO.
        if (const auto now = db::lock<FCT>(commitment.CNSFCT); !now || !now->ESTADO.empty() || balance(*now) != value)
            return false;

        const FPF form = db::find_or_blank<FPF>(form_);
        // The index is valid here because needs_account() is false when there are no accounts.
        // Otherwise the line takes the bank and branch of the form of payment, without an account
        // number.
        const BCT account = needs_account() ? accounts_[account_] : BCT{form.BANCO, form.SUCURSAL};
        db::insert(CIGD{.CNSCIG = voucher_.CNSCIG,
                        .CNSFCT = commitment.CNSFCT,
                        .REFERENCIA = commitment.N_FACTURA,
                        .FORMAPAGO = form_,
                        .BANCO = account.BANCO,
                        .SUCURSAL = account.SUCURSAL,
                        .CTA_BCO = account.CTA_BCO,
                        .N_CHEQUE = document_,
                        .F_CHEQUE = voucher_.FECHA,
                        .CAJA = voucher_.CAJA,
                        .USUARIO = voucher_.USUARIO,
                        .VALOR = value,
                        .BANCOT = form.BANCO,
                        .SUCURSALT = form.SUCURSAL,
                        .VR_ABONO = value});
        // The whole balance is paid, so the accumulated amount simply becomes the total: with 200
        // of 500 paid before, the line is for 300 and this becomes 500. list_pending() then no
        // longer finds the commitment.
        commitment.ACUM_PAG = commitment.VR_TOTAL;
        return db::update(commitment, &FCT::ACUM_PAG);
    }

    CIG voucher_;
    Text<16> form_, document_;
    // Read once and never changed, so that the position held in account_ keeps meaning the same
    // account.
    const std::vector<BCT> accounts_ = db::select<BCT>("ORDER BY BANCO, SUCURSAL, CTA_BCO");
    int account_ = 0;
    ui::MarkingList<FCT> commitments_{"?List",
                                      {{"Factura", &FCT::N_FACTURA, "s16"},
                                       {"Vence", &FCT::F_VENCE, "d6."},
                                       {"Valor", &FCT::VR_TOTAL, "n-17.2"},
                                       {"Pagado", &FCT::ACUM_PAG, "n-17.2"},
                                       {"Saldo", balance, "n-17.2"},
                                       {"Moneda", &FCT::MONEDA, "s3"}}};
};

} // namespace

void pelos1::WINTAGFCT2(std::string_view third_party, std::string_view module)
{
    // Cleared first, as generate() fills it only after its commit: if it is still empty
    // afterwards, no voucher was made.
    GLO.STRING.clear();
    VoucherWindow{third_party, module}.run();
}

} // namespace zolta

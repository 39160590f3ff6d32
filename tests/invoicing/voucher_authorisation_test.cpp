/*
 * Checks the window in which pending voucher lines are authorised, by marked voucher or all at
 * once. The fixture sets up payment forms with good and missing bank data, voucher() stores a
 * header with its lines, and each test compares the lines' ESTADO, where "1" is authorised and
 * empty is pending, with the vouchers still listed. A line that fails a check is passed over by
 * itself, while a failed write leaves the whole voucher pending.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct Authorisation : support::Club {
    Authorisation()
    {
        db::insert(BCT{"01", "02", "123"});
        db::insert(CPB{"CONS"});
        // CH names the concept CONS, which CPB holds, and TR names NONE, which it does not. A CH
        // line can therefore fail on its account alone, and a TR line fails on its concept.
        db::insert(FPF{.FORMAPAGO = "CH", .DESCRIPCION = "Cheque", .TIPO_FP = "ch", .CPTBANCO = "CONS"});
        db::insert(FPF{.FORMAPAGO = "TR", .TIPO_FP = "No", .CPTBANCO = "NONE", .TIPO_MOV = "t"});
        db::execute("UPDATE FPF SET TIPO_MOV = 'T' WHERE FORMAPAGO = 'CS'");
    }

    static CIGD to_account(const char* form, const char* account)
    {
        return {.FORMAPAGO = form, .BANCO = "01", .SUCURSAL = "02", .CTA_BCO = account, .F_CHEQUE = the_day};
    }

    /// Its lines pay one document, so only their identity tells them apart.
    static void voucher(const char* number, const char* party, std::vector<CIGD> lines, const char* kind = "C")
    {
        db::insert(CIG{.COMPANIA = "01",
                       .CNSCIG = number,
                       .CLASE = kind,
                       .N_CBTE = number,
                       .IDTERCERO = party,
                       .FECHA = the_day,
                       .VALOR = 1'500});
        for (CIGD& line : lines) {
            line.CNSCIG = number;
            line.CNSFCT = "1";
            db::insert(line);
        }
    }

    // Ordered by the lines' identity, so the states come in the order in which the tests insert
    // the lines.
    static support::Texts states() { return db::values<std::string>("SELECT ESTADO FROM CIGD ORDER BY CNSCIGD"); }
    support::Texts listed() { return user.column("?List", "Comprobante Número :"); }
};

TEST_F(Authorisation, EachPendingLineIsCheckedAndAuthorisedByItself)
{
    // Line by line: account 123 exists, CS needs no bank data, account 9 is not in BCT, TR has no
    // valid concept, and XX is no payment form. That gives two authorised lines and three
    // messages, in this order.
    voucher("71", "S1",
            {to_account("CH", "123"),
             {.FORMAPAGO = "CS"},
             to_account("CH", "9"),
             to_account("TR", "9"),
             {.FORMAPAGO = "XX"}});
    voucher("72", "S2", {{.FORMAPAGO = "EF"}});

    user.opens(zolta::TAGCIG);
    EXPECT_EQ(user.reads("?GLO:F_I"), "10.03.2026");
    EXPECT_FALSE(user.can_use("Procesar Marcados"));
    user.presses("Return");
    user.clicks("Procesar Marcados");
    EXPECT_EQ(user.dismisses_message(), "Banco No Ubicado");
    EXPECT_EQ(user.dismisses_message(), "Concepto de Bancos No definido");
    EXPECT_EQ(user.dismisses_message(), "Forma de pago No Ubicada");
    EXPECT_THAT(states(), ElementsAre("1", "1", "", "", "", ""));
    // Voucher 71 stays listed because three of its lines are still pending; 72 was not marked.
    EXPECT_THAT(listed(), ElementsAre("71", "72"));
}

TEST_F(Authorisation, AllMeansThoseThatTheSearchLeftListed)
{
    voucher("1", "801", {{.FORMAPAGO = "EF"}});
    // Contains 80 but does not begin with it, so the search for "80" must drop this voucher.
    voucher("2", "180", {{.FORMAPAGO = "EF"}});
    // None of these is listed.
    voucher("3", "802", {{.FORMAPAGO = "EF", .TABLA = "MBC"}});
    voucher("4", "803", {{.FORMAPAGO = "EF", .MCPCNS = "M"}});
    voucher("5", "804", {{.FORMAPAGO = "EF"}}, document_class::expense);

    user.opens(zolta::TAGCIG);
    // Parties 802, 803 and 804 match the search too, so their lines would be authorised if their
    // vouchers had got into the list.
    user.types("?LOC:TERCERO", "80");
    user.clicks("?Button8");
    user.clicks("Todos");
    EXPECT_THAT(states(), ElementsAre("1", "", "", "", ""));
    EXPECT_FALSE(user.can_use("Todos"));
    user.clicks("Refrescar Datos");
    EXPECT_THAT(listed(), ElementsAre("2"));
}

TEST_F(Authorisation, AVoucherThatCannotBeWrittenStaysWhollyPending)
{
    // Two lines in one voucher: when a write is refused, neither may keep its new state.
    voucher("1", "S1", {{.FORMAPAGO = "EF"}, {.FORMAPAGO = "TC"}});
    user.opens(zolta::TAGCIG);
    refuse("UPDATE CIGD", 1);
    user.clicks("Todos");
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    EXPECT_THAT(states(), ElementsAre("", ""));
}

} // namespace

} // namespace zolta

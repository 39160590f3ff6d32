/*
 * Checks which paper is printed for a document and what the caller is told about it. print opens
 * the paper through the simulated user, and printed holds the answer once the paper has been
 * printed or left. Templates add a second path: a registered format is run from a library, and a
 * failure there is shown as a message.
 */
#include "documents/papers.h"

#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct Papers : support::Club {
    void print(const FACJ& document, std::string format)
    {
        // Captured by value because the paper can still be open after print has returned.
        user.opens([=, this] {
            printed = documents::print_at_counter(document, format, documents::Issue::pre_invoice, templates);
        });
    }

    documents::ReceiptTemplates templates;
    bool printed = false;
};

TEST_F(Papers, TheClassAndThePrintFormatChooseThePaper)
{
    const FACJ income = sale().line("CENA", 300).paid("EF", 300), refund = expense().line("GAS", 9).paid("DEV", 9);
    // Case does not matter in the format, an unknown one gives the cash receipt, and an expense
    // gets its own paper even under FACFZ.
    for (const auto& [document, format, mark] : {std::tuple{income, "facfz", "PREFACTURA"},
                                                 {income, "FACTR", "Usuario: ANA"},
                                                 {income, "OTRO", "RECIBO DE CAJA"},
                                                 {refund, "FACFZ", "Comprobante de Egreso"}}) {
        print(document, format);
        EXPECT_THAT(user.prints().text(), HasSubstr(mark));
        EXPECT_TRUE(printed);
    }

    print(income, "");
    user.presses("Esc");
    // The loop left this true, so the false comes from leaving the paper with Esc.
    EXPECT_FALSE(printed);
}

TEST_F(Papers, ATemplateIsRunWhenItIsRegisteredAndItsFailureIsTold)
{
    set_system_variable("PltRecibo", 1);
    const FACJ document = sale();
    print(document, "PLANTI");
    EXPECT_TRUE(printed) << "not registered";

    db::insert(PLT{.PLANTILLA = "PLANTI"});
    print(document, "PLANTI");
    // The code is 0 when the library is not there and -1, further down, when it lacks the
    // procedure.
    EXPECT_EQ(user.dismisses_message(), "Error de Ejecución del DLL : 0" + GLO.PATHDLL + "PLANTI.Dll");
    EXPECT_FALSE(printed);

    install_library("receipt_template", "PLANTI.Dll");
    print(document, "PLANTI");
    EXPECT_TRUE(printed);
    EXPECT_EQ(GLO.FILTRADO, concat(document.CNSFACJ, "|", document.CNSFACJ, " 0"));

    db::insert(PLT{.PLANTILLA = "OTRA"});
    install_library("receipt_template", "OTRA.Dll"); // which lacks a procedure of that name
    print(document, "OTRA");
    EXPECT_EQ(user.dismisses_message(), "Error de Ejecución del DLL : -1" + GLO.PATHDLL + "OTRA.Dll");
    EXPECT_FALSE(printed);
}

} // namespace

} // namespace zolta

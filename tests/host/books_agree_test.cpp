/*
 * Plays three days of trade at three desks, with events in random order, and then audits the
 * books. work_a_day_at() settles the bills left from before, runs the shuffled events and closes
 * the desk with an audit; the test posts and checks the laws once at the end. The events build on
 * write_bill() and settle(), and does() judges the clerk's steps by their result and messages.
 * What was typed is summed in ordered, apart from the database, so that the stored items can be
 * compared with it. The random draws come from one seeded generator.
 */
#include <algorithm>
#include <random>

#include "audited_demo.h"
#include "frame/codes.h"

namespace zolta {

namespace {

using namespace testing;
using support::Item, support::Payment, support::Sale;

// Mixes quotes, an SQL comment mark, wildcards, a placeholder mark and accented letters, so text
// that is pasted into a query or cut at the wrong place shows up.
constexpr auto awkward =
    "O'Neil \"Ñandú\" & Cía; -- 100% \\ _? más de lo que cabe en ninguna de las columnas que lo copian";
constexpr auto awkward_article = "Ñ'\"%_\\?";

/// Some days of trade, over the end of a month, in which chance decides what the clerk does next.
class BooksAgree : public AuditedDemo {
protected:
    BooksAgree()
    {
        db::execute("UPDATE CDJ SET CPTFOFI = 'BASE', MONT_FOFI = 200000, MONT_MIN = 0"); // cash for the refunds
        // Only the first two members are added; 1001 and 1002 have to come from the demo data.
        for (const char* member : {members[0], members[1]})
            db::insert(PRO{.IDTERCERO = member, .RAZONSOCIAL = awkward, .NIT = member, .CATEGORIA = "Cliente"});
        // The opening copy of the stock must be renamed too. The stock law joins it to SAI by
        // article, so an article missing there would drop out of the check unnoticed.
        for (const char* table : {"ART", "PORA", "SAI", "SAI_AT_START"})
            db::execute(concat("UPDATE ", table, " SET ARTICULO = ? WHERE ARTICULO = 'B02'"), awkward_article);
        // A price with cents makes rounding matter: half a unit comes to 4666.665, while totals
        // are whole pesos.
        db::execute("UPDATE RLP SET CODIGO_ITEM = ?, PRECIO = 9333.33 WHERE CODIGO_ITEM = 'B02'", awkward_article);
        // The text passes through the field of ART first, so what is bound is what a row of that
        // type would hold.
        db::execute("UPDATE ART SET DESCRIPCION = ? WHERE ARTICULO = ?", ART{.DESCRIPCION = awkward}.DESCRIPCION,
                    awkward_article);
    }

    void work_a_day_at(const char* desk)
    {
        desk_ = desk;
        does(clerk.selects_desk(desk) && clerk.opens_desk());
        // These are the bills that leave_open() wrote on an earlier day, now paid and completed so
        // that today's closing takes them.
        for (const int document : open_documents())
            settle(document);

        std::array events{&BooksAgree::sell,  &BooksAgree::discount,  &BooksAgree::give_change, &BooksAgree::refund,
                          &BooksAgree::merge, &BooksAgree::split,     &BooksAgree::leave_open,  &BooksAgree::tip,
                          &BooksAgree::annul, &BooksAgree::run_office};
        // Each event happens once a day at each desk; only the order is left to chance.
        std::ranges::shuffle(events, random_);
        for (const auto event : events)
            (this->*event)();
        close_and_audit(desk);
    }

    std::map<std::string, double> ordered; // of each article, by what the clerk typed

private:
    static constexpr std::array members{"O'Ñ\"1", "%_\\?;--", "1001", "1002"};
    static constexpr std::array articles{awkward_article, "B01", "P01", "B07"};

    // ---- What may happen ----

    void sell() { settle(write_bill()); }

    void discount()
    {
        const int document = write_bill();
        does(clerk.adds(document, Payment{"DS", between(1, 4000) / 100.0}));
        settle(document);
    }

    void give_change()
    {
        const int document = write_bill();
        // Pays more than the total, and the DV line without an amount has to give back the rest.
        // With a total of 5000 and 5300 paid, that is 300.
        does(clerk.adds(document, Payment{"EF", total_of(document) + between(1, 900)}));
        does(clerk.adds(document, Payment{"DV"}) && clerk.completes(document));
    }

    void refund()
    {
        if (desk_ != shop) // it sells only articles
            does(clerk.sells({heading(), {support::cash_concept("TRANSPORTE", between(1, 900))}, {{"DV"}}}));
    }

    void merge()
    {
        // The source already holds a payment of 100, so the merge has to carry payments over as
        // well as items. Only the target is settled afterwards.
        const int target = write_bill(), source = write_bill();
        does(clerk.adds(source, Payment{"EF", 100}) && clerk.merges(target, {source}));
        settle(target);
    }

    void split()
    {
        const std::vector<int> others = open_documents();
        const int document = write_bill();
        if (between(0, 1))
            does(clerk.adds(document, Payment{"DS", between(1, 30)}));
        does(clerk.adds(document, Payment{any_of({"EF", "CS"}), between(1, 1500), members[0]}));
        // The second payment names no amount and so takes what the first leaves, which gives the
        // split two payers to divide the bill between.
        does(clerk.adds(document, Payment{any_of({"TC", "CS"}), {}, members[1]}) && clerk.splits(document));
        // The parts are found by the number of the bill they came from, and each is completed on
        // its own. The original is not completed.
        for (const int part : db::values<int>("SELECT CNSFACJ FROM FACJ WHERE CNSFACJ_DIV = ?", concat(document)))
            does(clerk.completes(part));
    }

    /// Until tomorrow, with something paid on account.
    void leave_open() { does(clerk.adds(write_bill(), Payment{any_of({"EF", "CS"}), between(1, 1500)})); }

    void tip()
    {
        if (desk_ != bar)
            return;
        if (const auto document = any_document("CNSFACJ IN (SELECT CNSFACJ FROM FAF WHERE ESTADO = 'D')"))
            does(clerk.tips(*document, "PROPINA", between(1, 9000)));
    }

    void annul()
    {
        // A desk may have no such document yet, and then nothing happens. The stored mark is read
        // only once the annulment went through.
        if (const auto document = any_document("ESTADO IN ('1', '2') AND TIPO_FAC > ''"))
            does(clerk.annuls(*document) && stored(*document).ANULADO == annulled_mark);
    }

    /// Each may find nothing to do.
    void run_office()
    {
        // A draw of 4 or 5 does nothing. The first three cases are not wrapped in does(), so
        // messages they leave in clerk.told are examined by the next call of it.
        switch (between(0, 5)) {
        case 0: clerk.generates(); break;
        case 1: clerk.posts(); break;
        case 2: clerk.posts_by_entries(); break;
        case 3: does(clerk.counts_cash()); break;
        }
    }

    // ---- Its parts ----

    support::Heading heading()
    {
        return {any_of(members), any_of({"FV", "FV", "RC", "CM"}), desk_ == shop ? "" : awkward};
    }

    int write_bill()
    {
        Sale sale{heading(), {}, {}};
        for (int items = between(1, 3); items > 0; --items) {
            // Quantities run from 0.5 to 4 in halves, which a double holds exactly, so the sums in
            // ordered can be compared for equality at the end.
            const Item& item = sale.items.emplace_back(Item{any_of(articles), between(1, 8) / 2.0});
            ordered[item.code] += item.quantity;
        }
        // One bill in four, on average, also gets a concept of 1.00 to 99999.99. It is no article
        // and stays out of ordered.
        if (desk_ != shop && between(0, 3) == 0)
            sale.items.push_back(support::cash_concept("HOSPEDAJE", between(100, 9'999'999) / 100.0));

        const int document = clerk.writes(sale);
        does(document != 0);
        // B03 is not among the articles on sale, so removing it cannot take away a line that
        // ordered has counted.
        if (between(0, 3) == 0) // ordered by mistake
            does(clerk.adds(document, Item{"B03"}) && clerk.removes_item(document, "B03"));
        return document;
    }

    void settle(int document)
    {
        // The payment names no amount, so it must cover whatever is still due after a discount or
        // an advance. CS stands twice in the list and is drawn half the time.
        does(clerk.adds(document, Payment{any_of({"EF", "TC", "CS", "CS"})}) && clerk.completes(document));
    }

    void does(bool went_through)
    {
        // Takes the messages and empties the list, so the next step is judged by its own.
        const support::Texts told = std::exchange(clerk.told, {});
        // Throws instead of noting a failure, since later steps would build on a document that is
        // not in the expected state. GoogleTest reports the exception as a failed test.
        if (!went_through)
            throw std::runtime_error{"the clerk could not go on: " + PrintToString(told)};
        EXPECT_THAT(told, Each(AnyOf(finds_nothing_to_do, ContainsRegex("ABRIR|Informativo|devolucion de|del FOFI"))));
    }

    static double total_of(int document) { return db::find_or_blank<FACJ>(document).TOTAL_FRA; }

    std::vector<int> open_documents() const
    {
        return db::values<int>("SELECT CNSFACJ FROM FACJ WHERE CAJA = ? AND ESTADO = '' ORDER BY 1", desk_);
    }

    // ---- Chance ----

    int between(int least, int most) { return least + random_() % (most - least + 1); }

    // A braced list gives the compiler no type to deduce, so the default turns any_of({"EF",
    // "CS"}) into a vector of texts. Arrays keep their own type.
    template <class Choices = std::vector<const char*>>
    Choices::value_type any_of(const Choices& choices)
    {
        // between() includes both ends, hence the size less one. An empty collection would end in
        // a remainder by zero, so callers must rule it out, as any_document() does.
        return choices[between(0, choices.size() - 1)];
    }

    std::optional<FACJ> any_document(const char* condition)
    {
        // The fixed order matters: with the same seed, the same draw must pick the same document.
        const auto all =
            db::select<FACJ>(concat("WHERE CAJA = ? AND ANULADO = '' AND ", condition, " ORDER BY CNSFACJ"), desk_);
        return all.empty() ? std::nullopt : std::optional{any_of(all)};
    }

    std::mt19937 random_{static_cast<unsigned>(seed_of_run())};
    std::string desk_;
};

TEST_F(BooksAgree, AfterSomeDaysOfEverything)
{
    // Bills left open on 31 March are settled on 1 April, so some trade crosses from one month's
    // stock and balances into the next.
    for (const Date day : {Date::from(2026, 3, 30), Date::from(2026, 3, 31), Date::from(2026, 4, 1)}) {
        set_clock(Moment{day, TimeOfDay::from(10, 30)});
        for (const char* desk : desks)
            work_a_day_at(desk);
    }
    // Bills left open on the last day are still unpaid here. The laws on closed documents pass
    // over them, but their quantities count below.
    post_and_audit();

    // The parts of a split bill repeat its quantities, and a merged one has passed its own on.
    for (const auto& [article, quantity] : ordered)
        EXPECT_EQ(db::value<double>("SELECT SUM(Q_FACTURA) FROM FAIJ JOIN FACJ USING (CNSFACJ) "
                                    "WHERE ARTICULO = ? AND ESTADO <> 'R' AND CNSFACJ_DIV = ''",
                                    article),
                  quantity)
            << article;
    // The first 20 characters of the awkward text, which take 23 bytes in UTF-8, so the cut has to
    // count characters and not bytes.
    EXPECT_THAT(db::values<std::string>("SELECT DISTINCT DESTINO FROM FACJ WHERE DESTINO > ''"),
                ElementsAre("O'Neil \"Ñandú\" & Cía"));
}

} // namespace

} // namespace zolta

/*
 * Lets the user choose where a report goes, a printer or one of four fixed destinations, and
 * leaves the answer in HVK. The window starts from the choice stored for the user, and a changed
 * one is stored when accepted. A separate counter adds up printed pages.
 */
#include <algorithm>
#include <atomic>

#include "platform/hvklib.h"
#include "runtime/os/files.h"
#include "runtime/print/output.h"
#include "runtime/ui/window.h"

namespace zolta::hvklib {
namespace {

// Atomic, so that counts arriving from several threads are not lost.
std::atomic<int> pages_counted = 0;

std::vector<ui::Option> destinations(const std::vector<std::string>& printers)
{
    std::vector<ui::Option> options;
    for (const std::string& printer : printers)
        options.emplace_back(printer, printer);
    // These four are there even without a printer, so `options.front()` in proposal() has an
    // element to give.
    options.insert(options.end(), {{"Disco (PDF)", "Disco"},
                                   {"Archivo (texto separado por comas)", "Archivo"},
                                   {"MetaFile (una imagen por página)", "MetaFile"},
                                   {"Email", "Email"}});
    return options;
}

/// The user's last choice, as far as it can still be made.
SDV proposal(const std::vector<ui::Option>& options)
{
    SDV choice = db::find<SDV>(HVK.USUARIO).value_or(SDV{HVK.USUARIO, "", 1, os::user_file("reporte")});
    // A stored printer that is no longer installed gives way to the first option: the first
    // printer, or Disco when there are none.
    if (std::ranges::find(options, Value{choice.DESTINO}, &ui::Option::value) == options.end())
        choice.DESTINO = options.front().value.text();
    return choice;
}

} // namespace

void O_GETDEV()
{
    const auto printers = print::printers();
    const auto options = destinations(printers);
    const SDV proposed = proposal(options);
    SDV choice = proposed;
    // Looks at `choice` anew on each call, so Copies and File swap availability as the destination
    // changes.
    const auto to_printer = [&] { return std::ranges::count(printers, choice.DESTINO.str()) > 0; };

    ui::Window window{
        "Dispositivo de Salida",
        ui::Column{
            ui::Form{ui::DropList{"?Destination", "&Destino :", choice.DESTINO, options},
                     ui::Entry{"?Copies", "C&opias :", choice.NCOPIAS, "n2"}.required().enabled_when(to_printer),
                     ui::Entry{"?File", "A&rchivo :", choice.TMPFILE, ""}
                         .width(48)
                         .tip("Carpeta y nombre, sin extensión")
                         .required()
                         .enabled_when(std::not_fn(to_printer))},
            ui::Row{ui::Spacer{},
                    ui::Button{"?OK", "&Aceptar",
                               [&] {
                                   if (window.has_required_fields())
                                       window.complete();
                               }}
                        .as_default(),
                    ui::CloseButton{"?Cancel", "&Cancelar"}}}};
    // Cancelling is told by an emptied HVK.PROCESO; the other HVK fields keep their values.
    if (!window.run())
        return HVK.PROCESO.clear();

    HVK.DESTINO = choice.DESTINO;
    HVK.NCOPIAS = choice.NCOPIAS;
    // HVK gets the path as os::user_file gives it, while the row stored below keeps the text of
    // the window.
    HVK.TMPFILE = os::user_file(choice.TMPFILE);
    HVK.GENPRINT = "PDF";
    // A proposal accepted as it stood writes nothing, so a substitute for a missing printer does
    // not replace the stored one. Otherwise a first choice is inserted, and a later one updates
    // the existing row.
    if (db::differs(proposed, choice) && !db::insert_if_absent(choice))
        db::update(choice, &SDV::DESTINO, &SDV::NCOPIAS, &SDV::TMPFILE);
}

void CONTEOPAGINAS(std::string_view, int, int) { ++pages_counted; }

int counted_pages() { return pages_counted; }

} // namespace zolta::hvklib

// HVKLIB, the suite's system services: rights, help, output devices and the calendar.
#pragma once

#include "platform/dicta.h"

namespace zolta::hvklib {

// ---- Rights ----

/// Whether the user may run the procedure; his rights on it are left in HVK.A_ADI, A_MOD, A_BOR and A_VERONLY.
/// One who may not is told so.
bool O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure);

/// "1" when the procedure has per-control rules.
std::string LEERSPR(std::string_view procedure, std::string_view application);

/// The two characters of a control's rule for a group: see the table SCC.
std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group);

/// The switches of a table's field rules. A "1" as character 19: apply them; 20: by group; 21: refuse the form.
std::string LEERSFL(std::string_view table, bool = false);

/// A field's rule: 20 characters of prompt, then a "1" each for disabled, not required, required, hidden, and
/// disabled in a change.
std::string LEERSFC(std::string_view table, std::string_view control, std::string_view group);

/// An entry of the queue HVKQUEUECMP.
struct RuledField {
    std::string NOMBRECAMPO; // the control
    std::string ARCHIVO;     // the table
};

/// The window that edits a group's rights on the procedure HVK.PROCESO and the rules of its controls and fields.
void HVK045(const std::vector<std::string>& controls, const std::vector<RuledField>& fields);

// ---- Help and dates ----

/// Shows the help and version text of a procedure.
void O_TRAERTF(std::string_view help_name, std::string_view application, std::string_view module,
               std::string_view procedure);

/// Shows a calendar on `date`, and returns the date chosen or, when it is cancelled, `date`.
Date O_CALENDAR(Date date);

// ---- Reports ----

/// Asks where a report goes, and fills HVK.DESTINO, NCOPIAS, TMPFILE and GENPRINT. A cancelled choice empties
/// HVK.PROCESO.
void O_GETDEV();

/// Counts a finished page.
void CONTEOPAGINAS(std::string_view page_file, int pages, int page);

/// The pages counted since the program started.
int counted_pages();

/// Writes a message with the pages that `page_list` names attached, beside that list, and hands it to the user's mail
/// program. Throws `os::FileError`.
void O_ENVIARMAIL(bool, std::string_view company, std::string_view to, std::string_view copy_to, std::string_view text,
                  std::string_view page_list, std::string_view subject, bool is_page_list, std::string_view = {});

// ---- Spreadsheets ----

struct ExportColumn {
    int ID = 0;           // which text of a row it shows, from 1
    std::string NOMBRE{}; // its title
    int LONGITUD = 0;     // its greatest width
    std::string PICT{};   // "@s20" for a text, "@N-17.2" for a number
};

/// The texts of one row; a number is given as plain decimal text.
using ExportRow = std::vector<std::string>;

/// Writes the rows under their titles as the spreadsheet `file`.xlsx, and tells the user where it is or that it could
/// not be written. The options, the number and the flags are not read.
void WINEXPEXCEL(const std::vector<ExportColumn>& columns, const std::vector<ExportRow>& rows,
                 const std::vector<std::string>& options, int, std::string_view title, bool, bool,
                 std::string_view file);

} // namespace zolta::hvklib

/*
 * Tests run the operating-system helpers against real files, a loaded library and a Python
 * process, then compare what comes back. Library calls take input from a shared record buffer and
 * answer through GLO.STRING, so the order of calls within that test matters. The mail test writes
 * a draft, has an independent parser decode it, and compares the parser's output and extracted
 * attachments with the original values. Password checks need only a hash and a candidate.
 */
#include <algorithm>

#include "runtime/os/files.h"
#include "runtime/os/library.h"
#include "runtime/os/mail.h"
#include "runtime/os/password.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using System = support::Workstation;
using testing::ElementsAre;

TEST_F(System, ALibraryIsCalledOnlyByAPlainNameInsideItsFolder)
{
    install_library("greeting", "Saludo.Dll");
    install_library("greeting", "Otra.Dll");
    os::write_file(GLO.PATHDLL + "Rota.Dll", "no library");
    // Otra.Dll is installed from the same source as Saludo.Dll and is still refused, so being
    // present in the folder is not enough. Rota.Dll exists but holds plain text.
    for (const char* name : {"../lib/Saludo", "Falta", "Otra", "Rota", ""})
        EXPECT_FALSE(os::call_library(GLO.PATHDLL, name, ".Dll")) << name;
    // Refused calls must leave no answer behind; otherwise the greeting checked below could be a
    // leftover.
    EXPECT_EQ(GLO.STRING, "");

    // Set before the call, because the library builds its greeting from this field.
    dicta::buffer<PRO>().RAZONSOCIAL = "Sofía";
    EXPECT_TRUE(os::call_library(GLO.PATHDLL, "Saludo@F", ".Dll"));
    EXPECT_EQ(GLO.STRING, "Hola Sofía");
}

// Another mail program's reading of a draft: its lines that break the rules, its fields decoded, and its parts,
// each attachment saved beside the draft under the part's number.
constexpr const char* mail_reader = R"(
import email, email.policy, sys
path = sys.argv[1]
raw = open(path, 'rb').read()
for line in raw.split(b'\r\n'):
    if len(line) > 78 or any(byte > 127 for byte in line):
        print('breaks the rules:', line)
mail = email.message_from_bytes(raw, policy=email.policy.default)
print('X-Unsent:', mail['X-Unsent'])
for field in ('To', 'Cc'):
    for address in mail[field].addresses:
        domain = address.domain.encode('utf-8', 'surrogateescape')
        domain = domain.decode('idna' if domain.isascii() else 'utf-8')
        mailbox = '<' + address.username + '@' + domain + '>'
        print(field + ':', *filter(None, [address.display_name, mailbox]))
print('Subject:', mail['Subject'])
for number, part in enumerate(mail.iter_parts()):
    if part.get_filename():
        print('attachment:', part.get_content_type(), part.get_filename())
        open(path + '.' + str(number), 'wb').write(part.get_payload(decode=True))
    else:
        print('text:', part.get_content_type(), part.get_content_charset(), part.get_content().replace('\n', '|'))
)";

TEST_F(System, AMailDraftKeepsTheHeaderRulesAndReadsBackAsWritten)
{
    const std::string subject = "Cuadre de caja – liquidación del día 10/03/2026: 1.300,50 € en efectivo y 245,75 € "
                                "con tarjeta; señora Peñalver, cajera del turno de mañana; revisión pendiente del "
                                "señor Muñoz - Compañía Ñandú, S.A.L.";
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so the two bytes of "ñ" count once.
    ASSERT_EQ(std::count_if(subject.begin(), subject.end(), [](char byte) { return (byte & 0xC0) != 0x80; }), 200);
    const std::string page = file("Liquidación del turno de mañana de la señora Peñalver – caja 01 – marzo.wmf");
    std::string image;
    // Covers each byte value, including NUL, CR and LF, so an attachment altered as text would
    // differ. The counter is an int because an unsigned char could never reach 256.
    for (int byte = 0; byte < 256; ++byte)
        image += static_cast<char>(byte);
    os::write_file(page, image);
    os::write_file(file("reporte002.wmf"), "\r\n\r\n.\r\n");

    // The semicolon separates recipients, while the quoted comma belongs to the name "Peñalver,
    // José".
    os::write_mail(file("borrador.eml"), {.to = "Sofía Muñoz <sofia@añil.es>; caja@zolta.es",
                                          .copy_to = "\"Peñalver, José\" <jose@correo.es>",
                                          .subject = subject,
                                          .text = "Buenos días:\nadjunto el cuadre.\n",
                                          .attachments = {page, file("reporte002.wmf")}});

    os::write_file(file("leer.py"), mail_reader);
    shell("python3 " + file("leer.py") + " '" + file("borrador.eml") + "' > " + file("leido"));
    // The match is exact, so a single "breaks the rules" line from the reader fails it.
    EXPECT_THAT(lines_of(file("leido")),
                ElementsAre("X-Unsent: 1", "To: Sofía Muñoz <sofia@añil.es>", "To: <caja@zolta.es>",
                            "Cc: Peñalver, José <jose@correo.es>", "Subject: " + subject,
                            "text: text/plain utf-8 Buenos días:|adjunto el cuadre.|",
                            "attachment: image/wmf " + page.substr(page.rfind('/') + 1),
                            "attachment: image/wmf reporte002.wmf"));
    // Parts are numbered from 0 and the text comes first, so the attachments start at 1.
    EXPECT_EQ(os::read_file(file("borrador.eml.1")), image);
    EXPECT_EQ(os::read_file(file("borrador.eml.2")), "\r\n\r\n.\r\n");
}

TEST(Passwords, OnlyAHashOfThePasswordMatches)
{
    const USJ stored{.CLAVE = os::hash_password("secreto")};
    EXPECT_TRUE(os::password_matches("secreto", stored.CLAVE));
    EXPECT_FALSE(os::password_matches("Secreto", stored.CLAVE));
    // A stored value equal to the password itself must not match, nor may an empty one match an
    // empty password.
    EXPECT_FALSE(os::password_matches("secreto", "secreto"));
    EXPECT_FALSE(os::password_matches("", ""));
}

} // namespace

} // namespace zolta

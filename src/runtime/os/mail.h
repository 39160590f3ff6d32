#pragma once

#include <string>
#include <vector>

namespace zolta::os {

struct Mail {
    std::string to, copy_to, subject, text;
    std::vector<std::string> attachments; // paths
};

/// Writes `mail` as an unsent message, which a mail program opens as a draft. Throws `FileError`.
void write_mail(const std::string& path, const Mail& mail);

} // namespace zolta::os

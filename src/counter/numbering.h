#pragma once

#include <tuple>
#include <vector>

#include "platform/dicta.h"

namespace zolta::counter {

/// Gives each new payment of the document, which are `payments` as they now stand, its receipt number, in the caller's
/// transaction. `with_voucher` draws them all from the series of the cash vouchers, writes a voucher for them and links
/// the items to it.
void number_payments(const FACJ& document, std::vector<FAF> payments, bool with_voucher);

/// A document is not completed without a voucher at a desk that writes them: when the one that its payments were
/// numbered with has been annulled since, as may happen while its receipt was not printed, another is written for them
/// and the items are linked to it. In the caller's transaction.
void restore_voucher(const FACJ& document);

/// Whether the document's live voucher is there, asked in the round trip of whatever the caller sends next: `restore`
/// then writes another only when it is not.
class VoucherAhead {
public:
    explicit VoucherAhead(const FACJ& document);
    VoucherAhead(const VoucherAhead&) = delete;
    VoucherAhead& operator=(const VoucherAhead&) = delete;

    void restore(const FACJ& document) const;

private:
    std::vector<std::tuple<int>> found_;
};

} // namespace zolta::counter

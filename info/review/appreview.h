#pragma once

#include <QUrl>

#include <optional>

// The store's review page of this application, and the marker that the user
// was once sent to it.
class AppReview
{
public:
    static constexpr const char *kReviewedKey = "USERDEF_REVIEWED";
    static constexpr double kReviewDelaySeconds = 0.2;

    // The review page, 0.2 s from now (a delayed run that outlives its
    // caller). The marker under kReviewedKey is written only once the page
    // was opened: without a store address the offline toast shows and
    // nothing is marked.
    static void doReview();
    // Opens the review page now; whether it opened.
    static bool doReview2();
    // Whether the user was once sent to the review page.
    static bool isReviewed();
    // The review page; nullopt while the store's address or the product's
    // identifier is unset.
    static std::optional<QUrl> reviewPageUrl();
};

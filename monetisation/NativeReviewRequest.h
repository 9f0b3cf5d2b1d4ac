#pragma once
// Where an in-store review request would start; the stores of this game ask for none.
class NativeReviewRequest {
public:
    static void RequestReview() {}
};

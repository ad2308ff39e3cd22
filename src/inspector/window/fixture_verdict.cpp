#include "inspector/window/fixture_verdict.h"

#include "inspector/quoted_text.h"

namespace tavrel {

std::optional<FixtureVerdict> FixtureVerdict::of(const QString& expectedResult,
                                                 const std::optional<QString>& productionResult) {
    if (expectedResult.isEmpty() || !productionResult)
        return std::nullopt;
    if (expectedResult.normalized(QString::NormalizationForm_C) ==
        productionResult->normalized(QString::NormalizationForm_C))
        return FixtureVerdict{true, QStringLiteral("Production matches the expectation")};
    return FixtureVerdict{false,
                          QStringLiteral("Production gives ") + quotedText(*productionResult)};
}

} // namespace tavrel

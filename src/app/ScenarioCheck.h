#pragma once
#include <iosfwd>
#include <string>

namespace mk {
// Compares driver answers with expected lines: each expected line is a JSON object whose fields must
// appear in the answer of the same line with equal values (objects: the named fields only; arrays:
// same length, element by element; numbers within 1e-3; the string "*" matches anything;
// {"$inOrder": [a, b]} matches an array holding matches of a and b in that order, others between).
int scenarioCheck(const std::string& expectedFile, const std::string& actualFile, std::ostream& err);
} // namespace mk

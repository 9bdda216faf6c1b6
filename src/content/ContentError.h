#pragma once
// A fault in a content document: the file, the field path inside it ("listStages[1].listSteps[0].toolName";
// empty for the document as a whole) and what is wrong. what() is "<file>: <field>: <reason>".
#include <stdexcept>
#include <string>

namespace mk {

class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string field, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

    static std::string format(const std::string& file, const std::string& field, const std::string& reason);

  private:
    std::string file_;
    std::string field_;
    std::string reason_;
};

} // namespace mk

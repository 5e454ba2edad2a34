// LiteralRule.h - the values written into a statement leave its text: strings, double-quoted
// texts (dates among them in the stored date-time form), binary literals and a procedure's
// @parameters become bound parameters. Also the words that are values in the dialect: "user",
// the date part of the date functions and the type of convert.
#pragma once

#include "SqlTranslator.h"

namespace halden {

class LiteralRule final : public TranslationRule {
  public:
    bool apply(TranslationContext& context, ServerMessage& error) const override;
};

// The bytes of a binary literal "0x0A1B" (an odd digit count reads a leading 0).
std::string binaryLiteralBytes(const std::string& text);
// The binary literal "0x0A1B" as the engine writes one, X'0A1B', for definitions it keeps.
Token engineBinaryLiteral(const std::string& text);

// The value of a double-quoted text: a date literal becomes the stored date-time text.
std::string doubleQuotedValue(const Token& token);

}  // namespace halden

// ConvertTesting.h - host queries as a host builds them for the conversion tests: tables, fields,
// values and selection nodes that the test owns (at addresses that stay put), and the legacy
// records the conversions make, read back as short texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DbInterface.h"
#include "olddb/FieldList.h"

namespace converttesting {

// Builds the pointer-linked structures of a host query and of a legacy field list, so that a test
// can state its input in a few nested calls. A HostQuery makes the parts from the inside out:
// tables and texts first, then fields, values and conditions, and last the nodes that join them.
// Each call returns a plain pointer into storage that the HostQuery owns, so it must outlive all
// use of them. Description does the same for a table's columns, and the small functions at the end
// help to check legacy records.
class HostQuery {
  public:
    TableInfo* table(const char16_t* alias) {
        TableInfo& table = tables_.emplace_back();
        table.alias = text(alias);
        return &table;
    }

    // A null table is allowed and marks a field that belongs to none, as expression makes it. The
    // byte size is not derived from the value type, so a type that is not four bytes wide needs it
    // passed.
    FieldInfo* field(TableInfo* table, const char16_t* name, uint32_t valueType,
                     uint32_t byteSize = 4) {
        FieldInfo& field = fields_.emplace_back();
        field.table = table;
        field.name = text(name);
        field.valueType = valueType;
        field.byteSize = byteSize;
        return &field;
    }

    FieldInfo* expression(const char16_t* name, const char16_t* sqlText, uint32_t valueType) {
        FieldInfo* made = field(nullptr, name, valueType);
        made->fieldKind = kFieldKindExpression;
        made->secondName = text(sqlText);
        return made;
    }

    // Scalars of every representation the tests use.
    template <typename Value>
    PropertyValue* scalar(uint32_t valueType, Value value) {
        // The value is copied byte for byte, so Value must be trivially copyable, and its width
        // must suit valueType, which nothing here compares.
        auto* data = static_cast<Value*>(keep(sizeof(Value)));
        std::memcpy(data, &value, sizeof value);
        return property(kValueScalar, valueType, data);
    }
    PropertyValue* textValue(const char16_t* value) {
        return property(kValueScalar, kDbTypeString, text(value));
    }
    // The bounds are linked, not copied: a later change to either value shows in the range as
    // well.
    PropertyValue* range(uint32_t valueType, PropertyValue* lower, uint16_t lowerFlag,
                         PropertyValue* upper, uint16_t upperFlag) {
        RangeValue& range = ranges_.emplace_back();
        range.lower = lower;
        range.lowerFlag = lowerFlag;
        range.upper = upper;
        range.upperFlag = upperFlag;
        return property(kValueRange, valueType, &range);
    }
    PropertyValue* list(uint32_t valueType, std::vector<PropertyValue*> values) {
        // The vector is moved into its lasting place before its data pointer is taken; a pointer
        // into the parameter's own storage would not be sure to hold after the call.
        std::vector<PropertyValue*>& elements = valueLists_.emplace_back(std::move(values));
        PropertyValueArray& array = arrays_.emplace_back();
        array.count = static_cast<uint32_t>(elements.size());
        array.values = elements.data();
        return property(kValueArray, valueType, &array);
    }
    // The data is the field itself, while the value type is copied now and does not follow a later
    // change to the field.
    PropertyValue* fieldValue(FieldInfo* field) {
        return property(kValueField, field->valueType, field);
    }

    SelectionNode* condition(FieldInfo* field, uint32_t op, PropertyValue* operand = nullptr) {
        SelectionCondition& condition = conditions_.emplace_back();
        condition.field = field;
        condition.op = op;
        condition.operand = operand;
        SelectionNode& node = nodes_.emplace_back();
        node.kind = kSelectionCondition;
        node.condition = &condition;
        return &node;
    }
    SelectionNode* all(std::vector<SelectionNode*> children) {
        return list(kSelectionAll, std::move(children));
    }
    SelectionNode* any(std::vector<SelectionNode*> children) {
        return list(kSelectionAny, std::move(children));
    }
    // Makes a node with a kind and nothing else, neither condition nor children, so a test can
    // present any kind number.
    SelectionNode* ofKind(int32_t kind) {
        SelectionNode& node = nodes_.emplace_back();
        node.kind = kind;
        return &node;
    }

    // A short string keeps its characters inside the string object, so the returned pointer holds
    // only because the object never moves within texts_. Null stays null, which lets a test leave
    // a name out.
    char16_t* text(const char16_t* value) {
        if (value == nullptr) return nullptr;
        return texts_.emplace_back(value).data();
    }

  private:
    // Rounds up to whole 8-byte words, which gives the block 8-byte alignment: 2 bytes take one
    // word, 12 take two. The words start as zero, so bytes past the value are zero.
    void* keep(size_t bytes) {
        return blocks_.emplace_back(std::make_unique<uint64_t[]>((bytes + 7) / 8)).get();
    }
    PropertyValue* property(uint32_t kind, uint32_t valueType, void* data) {
        PropertyValue& value = values_.emplace_back();
        value.kind = kind;
        value.valueType = valueType;
        value.data = data;
        return &value;
    }
    SelectionNode* list(int32_t kind, std::vector<SelectionNode*> children) {
        std::vector<SelectionNode*>& kept = nodeLists_.emplace_back(std::move(children));
        SelectionNode& node = nodes_.emplace_back();
        node.kind = kind;
        node.childCount = static_cast<uint32_t>(kept.size());
        node.children = kept.data();
        return &node;
    }

    // These are deques because adding at the end leaves existing elements where they are; a vector
    // would move them as it grows and break the pointers already handed out.
    std::deque<TableInfo> tables_;
    std::deque<FieldInfo> fields_;
    std::deque<PropertyValue> values_;
    std::deque<RangeValue> ranges_;
    std::deque<PropertyValueArray> arrays_;
    std::deque<std::vector<PropertyValue*>> valueLists_;
    std::deque<SelectionCondition> conditions_;
    std::deque<SelectionNode> nodes_;
    std::deque<std::vector<SelectionNode*>> nodeLists_;
    std::deque<std::u16string> texts_;
    std::deque<std::unique_ptr<uint64_t[]>> blocks_;
};

// A table description as the legacy driver makes one, its columns named and typed by the test.
class Description {
  public:
    struct Column {
        const char* name;
        uint16_t valueType;
        uint16_t bufferLength;
        uint16_t declaredLength;
    };

    // Both vectors get their full size before any pointer is taken. Were names_ to grow in the
    // loop, its strings could move and leave earlier name pointers dangling. The names are copied,
    // so a column's own text need not last, but it must not be null.
    explicit Description(std::vector<Column> columns) : names_(columns.size()) {
        fields_.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            names_[i] = columns[i].name;
            fields_[i].name = names_[i].data();
            fields_[i].valueType = columns[i].valueType;
            fields_[i].bufferLength = columns[i].bufferLength;
            fields_[i].declaredLength = columns[i].declaredLength;
        }
        // The count is a 16-bit number, so a description can hold at most 65535 columns.
        list_.fieldCount = static_cast<uint16_t>(fields_.size());
        list_.fields = fields_.data();
    }
    // A copy's list_ would still point at the first object's fields, so copying is ruled out, and
    // with it moving.
    Description(const Description&) = delete;
    Description& operator=(const Description&) = delete;

    FieldList* list() { return &list_; }
    // Gives the very record that list() leads to, so a test can adjust a column after
    // construction; the index must be below the number of columns.
    FieldDescription& column(size_t i) { return fields_[i]; }

  private:
    std::vector<std::string> names_;
    std::vector<FieldDescription> fields_;
    FieldList list_;
};

// A field of a packed legacy record as a value: the checks take their arguments by reference,
// and a packed field may lie where no reference to it can.
template <typename Value>
Value copyOf(Value value) {
    return value;
}

// A narrow text of a legacy record, null reading as "(null)".
inline std::string narrow(const char* text) {
    // A real text "(null)" reads the same as a null pointer, so a check that must tell them apart
    // has to look at the pointer.
    return text != nullptr ? std::string(text) : std::string("(null)");
}

}  // namespace converttesting

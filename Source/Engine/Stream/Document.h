#pragma once

#include <string>

// Base of every editable document: its file, its modified and read-only
// flags, and nested update brackets. Observers hear of a change once per
// outermost bracket, through the two hooks.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    void BeginUpdate();
    void EndUpdate();
    int GetUpdateCount() const { return updateCount; }

    const std::string& GetFileName() const { return fileName; }
    void SetFileName(const std::string& name) { fileName = name; }
    bool IsModified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    bool IsReadOnly() const { return readOnly; }
    void SetReadOnly(bool value) { readOnly = value; }

protected:
    virtual void OnFirstBeginUpdate() {}
    virtual void OnLastEndUpdate() {}

private:
    std::string fileName;
    bool modified = false;
    bool readOnly = false;
    int updateCount = 0;
};

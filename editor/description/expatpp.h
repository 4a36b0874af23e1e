#pragma once
// Thin owner of one expat parser that forwards every parser event to a virtual operation.
// Thread: the one that feeds it. An exception raised by a handler stops the parser and is
// raised again from feed(), so that no exception unwinds through expat's own frames.

#include <expat.h>

#include <exception>

class expatpp
{
public:
    expatpp();
    virtual ~expatpp();
    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;

    virtual void startElement(const XML_Char* name, const XML_Char** attributes);
    virtual void endElement(const XML_Char* name);
    virtual void charData(const XML_Char* text, int length);
    virtual void processingInstruction(const XML_Char* target, const XML_Char* data);
    virtual void defaultHandler(const XML_Char* text, int length);
    virtual int notStandaloneHandler();
    virtual void unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                    const XML_Char* publicId, const XML_Char* notationName);
    virtual void notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
    virtual void startNamespace(const XML_Char* prefix, const XML_Char* uri);
    virtual void endNamespace(const XML_Char* prefix);

protected:
    // Feeds one piece; false on an XML error (see errorText). Rethrows a handler's exception.
    bool feed(const char* data, int length, bool isFinal);
    // Starts a new document with the same parser: expat's state, errors and line count restart.
    void resetDocument();
    XML_Error errorCode() const;
    const XML_LChar* errorText() const;
    XML_Size currentLine() const;

private:
    void registerHandlers();
    void keepException() noexcept;

    template <typename Call>
    static void forward(void* userData, Call call) noexcept;

    XML_Parser m_pParser;
    std::exception_ptr m_pPendingException;
};

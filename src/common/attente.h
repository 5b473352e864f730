// Long work (imports, exports, reports, searches) shows that it is working: the
// wait cursor from the start of the work until it ends, whichever way it ends.
// A message shown meanwhile asks for the user's answer under the normal cursor.
#pragma once

class CurseurAttente {
public:
    CurseurAttente();
    ~CurseurAttente();
    CurseurAttente(const CurseurAttente&) = delete;
    CurseurAttente& operator=(const CurseurAttente&) = delete;
};

// While a message waits for the user inside long work, the normal cursor.
class CurseurNormal {
public:
    CurseurNormal();
    ~CurseurNormal();
    CurseurNormal(const CurseurNormal&) = delete;
    CurseurNormal& operator=(const CurseurNormal&) = delete;

private:
    bool m_pose = false;
};

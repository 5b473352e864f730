// The mass import: one documentation record for every document or video file
// under a chosen folder and its subfolders, its author and title taken from the
// file's name. A file whose title or path is already used is skipped.
#pragma once

#include "common/fenetreimport.h"

#include <QString>
#include <QStringList>

struct AuteurTitre {
    QString auteur;
    QString titre;   // empty only when the name leaves nothing to call the record
};

// Author and title from a file name (folder and extension are dropped).
AuteurTitre DeduireAuteurTitre(const QString& nomFichier);

// Whether a file's extension makes it a document (isEbook) or a video (isVideo);
// a file that is neither is not imported.
enum class GenreFichier { Aucun, Document, Video };
GenreFichier GenreSelonExtension(const QString& nomFichier);

// Every document or video file under `dossier`, subfolders included (hidden ones
// too): those of a folder first, then each subfolder in the order of their sorted
// names. A symbolic link is followed only to a folder inside `dossier`, and a
// folder reached twice is walked once. What the walk leaves out is noted in
// `journal`, by its path: a subfolder that cannot be read, a subfolder or a
// document whose name is not valid UTF-8, and a folder or a document whose path is
// too long for the system. `dossier` itself unreadable throws.
QStringList CollecterFichiers(const QString& dossier, QStringList& journal);

class TImportdemasse : public FenetreImport {
    Q_OBJECT
public:
    explicit TImportdemasse(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void FormShow() override;
};

extern TImportdemasse* Importdemasse;

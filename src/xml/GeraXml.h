#pragma once

#include <QString>
#include <QStringView>
#include <functional>

#include "core/Mensagem.h"

class QIODevice;

namespace tceto {

class MemTable;

struct ResultadoXml {
    bool gravado = false;
    // The platform's text of the failure; empty when the file was written.
    QString erro;
    // Stopped between records by the caller (a cancel): no failure, and no file.
    bool interrompido = false;
};

// Called every few records while a file is written, so that a window can handle its events
// during a large file; false stops the file there.
using EntreRegistros = std::function<bool()>;

// The record element of a file: its name with every ".xml", then every ".XML", removed (exact
// case), so "X.XML.xml" gives "X" and "Dados.Xml" stays as it is.
QString elementoRegistro(QStringView nomeArquivo);

// Writes one layout table as the court file pasta/nome: the declaration, "<Sicap>", one element
// per record named by elementoRegistro(nome) with one line per field named by its display label,
// "</Sicap>"; every line ends in CRLF and the bytes are Windows-1252 ("?" for what the code page
// lacks). "&", "<" and ">" in values are escaped and the control characters XML forbids become
// blanks, so that no value can make the file malformed; the code page's 80-9F marks take their
// plain form (formaSimples), so that none reads as a control character under the declaration.
//
// Records go in the table's current order; the table's filter is cleared first. Two files have a
// rule of their own: "Empenho" leaves out an empty dataContrato, and "Receita" skips the records
// whose twelve realizada months all hold "0.00" (the table itself stays unfiltered).
//
// The file is built under a temporary name in the same folder and takes its name only once
// complete and on the disk: every write, the flush and the sync are checked, so that a full disk
// fails the file. After a failure nothing of it is left, and an older file of that name is
// untouched.
ResultadoXml GeraXML(const QString& pasta, const QString& nome, MemTable& dados,
                     const EntreRegistros& entreRegistros = {});

// The same bytes written to an open device; a write the device refuses or cuts short fails the
// file with the device's error text.
ResultadoXml GeraXML(QIODevice& destino, const QString& nome, MemTable& dados,
                     const EntreRegistros& entreRegistros = {});

// The box that tells the user a file was skipped; elemento is the name without its extension.
Mensagem mensagemFalhaXml(const QString& elemento, const QString& erro);

}  // namespace tceto

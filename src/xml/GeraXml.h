#pragma once

#include <QString>
#include <QStringView>

#include "core/Mensagem.h"

namespace tceto {

class MemTable;

struct ResultadoXml {
    bool gravado = false;
    // The platform's text of the failure; empty when the file was written.
    QString erro;
};

// The record element of a file: its name with every ".xml", then every ".XML", removed (exact
// case), so "X.XML.xml" gives "X" and "Dados.Xml" stays as it is.
QString elementoRegistro(QStringView nomeArquivo);

// Writes one layout table as the court file pasta/nome: the declaration, "<Sicap>", one element
// per record named by elementoRegistro(nome) with one line per field named by its display label,
// "</Sicap>"; every line ends in CRLF and the bytes are Windows-1252 ("?" for what the code page
// lacks). "&", "<" and ">" in values are escaped and the control characters XML forbids become
// blanks, so that no value can make the file malformed.
//
// Records go in the table's current order; the table's filter is cleared first. Two files have a
// rule of their own: "Empenho" leaves out an empty dataContrato, and "Receita" skips the records
// whose twelve realizada months all hold "0.00" (the table itself stays unfiltered).
//
// The file is built under a temporary name in the same folder and takes its name only once
// complete: after a failure nothing of it is left, and an older file of that name is untouched.
ResultadoXml GeraXML(const QString& pasta, const QString& nome, MemTable& dados);

// The box that tells the user a file was skipped; elemento is the name without its extension.
Mensagem mensagemFalhaXml(const QString& elemento, const QString& erro);

}  // namespace tceto

/*
 * Turns short path codes into the product's folders and database paths, using the settings in
 * section ZORV of the settings file. PegaCaminho finds that file through arquivoZorvIni and
 * LocalIni, which may first copy it into the per-user folder in terminal mode. It then loads every
 * key into an Ajustes and sends the uppercased code to remoto when Servidor is set, or to local
 * when it is not. caminhoNativo adapts the Windows-style results to the local system, matching
 * each missing part by letter case. The executable folder can be overridden through a process-wide
 * static, which definePastaExecutavel sets before the other calls read it.
 */
#include "core/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/Ini.h"
#include "core/Win1252.h"

namespace tceto {

namespace {

// A function-local static shared by definePastaExecutavel and pastaExecutavel; while it is empty,
// the application's own folder is used.
QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

const QString kSecao = QStringLiteral("ZORV");
const QString kBarra = QStringLiteral("\\");

QString comSeparadorNativo(const QString& pasta) {
    QString p = QDir::toNativeSeparators(pasta);
    // An empty folder stays empty rather than becoming a bare separator.
    if (!p.isEmpty() && !p.endsWith(QDir::separator())) {
        p += QDir::separator();
    }
    return p;
}

bool existeArquivo(const QString& caminho) {
    return QFileInfo(caminho).isFile();
}

// Surrounding blanks are ignored, so " 2024 " gives 2024; an empty or non-numeric text throws with
// the text as given.
int inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) {
        throw ErroCaminho(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    }
    return n;
}

// The extension of a file path (from its last point after the last folder or drive separator).
QString extensao(const QString& caminho) {
    // A missing separator counts as -1, so a point counts only after the last folder or drive
    // mark: "C:\A.B\ARQ" gives nothing and "X:\FOTOS.FDB" gives ".FDB".
    const qsizetype barra = std::max(
        {caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u':')});
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    return ponto > barra ? caminho.mid(ponto) : QString();
}

// The test avoids a doubled separator: "D:\ZORV_8" and "D:\ZORV_8\" both give "D:\ZORV_8\TABDEF\".
QString comTabdef(const QString& raiz, const QString& sep) {
    return raiz.endsWith(sep) ? raiz + QStringLiteral("TABDEF") + sep
                              : raiz + sep + QStringLiteral("TABDEF") + sep;
}

// Only the last level is made (mkdir, not mkpath), so its parent must already exist; trailing
// separators are trimmed first, but never below one character.
void criaPasta(const QString& pasta) {
    const QString nativa = caminhoNativo(pasta);
    if (QFileInfo(nativa).isDir()) {
        return;
    }
    QString semBarra = nativa;
    while (semBarra.size() > 1 && (semBarra.endsWith(u'/') || semBarra.endsWith(u'\\'))) {
        semBarra.chop(1);
    }
    if (semBarra.isEmpty() || !QDir().mkdir(semBarra)) {
        throw ErroCaminho(QStringLiteral("Não é possível criar o diretório: ") + pasta);
    }
}

// A code numbered by its rest ("DA", "DA2"): the number after its first two characters, or 1.
int numeroDoCodigo(const QString& codigo) {
    // "DA" gives 1 and "DA3" gives 3; "DAX" throws through inteiro.
    const QString resto = codigo.mid(2);
    return resto.isEmpty() ? 1 : inteiro(resto);
}

// Holds one reading of the settings with its fallbacks applied; the rootX fields are raizZorv
// roots, and sep is used only in database-side paths.
struct Ajustes {
    QString ano, serv, servFotos, servTabdef, soServidor, cbd, cbf, dirS, cbdTabdef, dirSTabdef,
        dirSFotos;
    QString sep, rootB, rootD, rootT;

    explicit Ajustes(const IniFile& ini) {
        const auto le = [&](const char* chave, const QString& padrao = {}) {
            return ini.readString(kSecao, QString::fromLatin1(chave), padrao);
        };
        ano = le("Ano");
        serv = le("Servidor");
        servFotos = le("ServidorFOTOS");
        servTabdef = le("ServidorTABDEF");
        soServidor = le("SO_Servidor", QStringLiteral("WINDOWS"));
        cbd = le("Caminho_Base_Dados");
        cbf = le("Caminho_Base_Fotos");
        dirS = le("Diretorio_Servidor");
        cbdTabdef = le("Caminho_Base_Dados_TABDEF");
        dirSTabdef = le("Diretorio_Servidor_TABDEF");
        dirSFotos = le("Diretorio_Servidor_FOTOS");

        // Only these two keys count a value of blanks as empty; the others fall back only when
        // empty.
        if (dirSTabdef.trimmed().isEmpty()) {
            dirSTabdef = dirS;
        }
        if (dirSFotos.trimmed().isEmpty()) {
            dirSFotos = dirS;
        }
        rootB = raizZorv(cbd);
        if (cbdTabdef.isEmpty()) {
            cbdTabdef = rootB;
        }
        if (servTabdef.isEmpty()) {
            servTabdef = serv;
        }
        rootD = raizZorv(dirS);
        rootT = raizZorv(dirSTabdef);
        // Any value of SO_Servidor other than exactly "LINUX" keeps the backslash.
        sep = soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : kBarra;
    }

    // Ano "2024" with delta -2 gives "2022"; a non-numeric Ano throws ErroCaminho.
    QString anoMais(int delta) const { return QString::number(inteiro(ano) + delta); }
    // A Caminho_Base_Fotos that names an .FDB file is used as it stands; otherwise it is a folder,
    // to which FOTOS<sep>ZORVFOTOS.FDB is appended.
    bool fotoEhArquivo() const {
        return extensao(cbf).trimmed().compare(QLatin1String(".FDB"), Qt::CaseInsensitive) == 0;
    }
    QString fotos() const {
        return fotoEhArquivo()
                   ? cbf
                   : cbf + QStringLiteral("FOTOS") + sep + QStringLiteral("ZORVFOTOS.FDB");
    }
};

// Exact codes are tested before the prefix codes. With Servidor "SRV", Caminho_Base_Dados
// "C:\ZORV_8\", Ano "2024" and a Windows server, "BA" gives "SRV:C:\ZORV_8\ARQ2023\".
QString remoto(const Ajustes& a, const QString& c) {
    const QString arq = QStringLiteral("ARQ");
    const QString base = a.serv + u':' + a.cbd + arq;
    const QString dados = a.dirS + arq + a.ano;
    const auto numerado = [&](const char* prefixo) { return c.startsWith(QLatin1String(prefixo)); };

    if (c == u"D") {
        return dados + kBarra;
    }
    if (c == u"DF") {
        return a.dirSFotos + QStringLiteral("FOTOS\\");
    }
    if (c == u"B") {
        return base + a.ano + a.sep;
    }
    if (c == u"BF") {
        return a.servFotos + u':' + a.fotos();
    }
    // These are prefix tests, so any text after the letters is read by numeroDoCodigo as the count
    // of years.
    if (numerado("DA")) {
        return a.dirS + arq + a.anoMais(-numeroDoCodigo(c)) + kBarra;
    }
    if (numerado("DS")) {
        return a.dirS + arq + a.anoMais(numeroDoCodigo(c)) + kBarra;
    }
    if (numerado("BA")) {
        return base + a.anoMais(-numeroDoCodigo(c)) + a.sep;
    }
    if (numerado("BS")) {
        return base + a.anoMais(numeroDoCodigo(c)) + a.sep;
    }
    // "B2A" to "B4A" go back two to four years; "B5A" matches nothing here and falls through to
    // the empty result.
    for (int n = 2; n <= 4; ++n) {
        if (c.startsWith(QStringLiteral("B%1A").arg(n))) {
            return base + a.anoMais(-n) + a.sep;
        }
    }
    if (c == u"TD") {
        return comTabdef(a.rootT, kBarra);
    }
    if (c == u"TB") {
        return comTabdef(a.servTabdef + u':' + a.cbdTabdef, a.sep);
    }
    if (c == u"BK") {
        return a.cbd + arq + a.ano + a.sep;
    }
    if (c == u"BKF") {
        return a.fotos();
    }
    if (c == u"BKA") {
        return a.cbd + arq + a.anoMais(-1) + a.sep;
    }
    if (c == u"BKT") {
        return a.cbd + arq + a.ano + a.sep + QStringLiteral("TEMP") + a.sep;
    }
    if (c == u"BKAD") {
        // The folder is made on the server folder path, which may throw ErroCaminho. BKAB makes
        // the same folder but returns it as the database server sees it.
        criaPasta(dados + QStringLiteral("\\BCK\\"));
        return dados + QStringLiteral("\\BCK\\");
    }
    if (c == u"BKAB") {
        criaPasta(dados + QStringLiteral("\\BCK\\"));
        return a.cbd + arq + a.ano + a.sep + QStringLiteral("BCK") + a.sep;
    }
    if (c == u"AP") {
        return a.dirS;
    }
    if (c == u"TPD") {
        criaPasta(dados + QStringLiteral("\\TEMP\\"));
        return dados + QStringLiteral("\\TEMP\\");
    }
    if (c == u"TPB") {
        criaPasta(dados + QStringLiteral("\\TEMP\\"));
        return a.cbd + arq + a.ano + a.sep + QStringLiteral("TEMP") + a.sep;
    }
    if (c == u"DE") {
        criaPasta(dados + QStringLiteral("\\EXPORTA\\"));
        return dados + QStringLiteral("\\EXPORTA\\");
    }
    if (c == u"DI") {
        criaPasta(dados + QStringLiteral("\\IMPORTA\\"));
        return dados + QStringLiteral("\\IMPORTA\\");
    }
    if (c == u"RTM") {
        criaPasta(a.dirS + QStringLiteral("RTM\\"));
        return a.dirS + QStringLiteral("RTM\\");
    }
    if (c == u"EXE") {
        return a.rootD.endsWith(kBarra) ? a.rootD : a.rootD + kBarra;
    }
    // In server mode an unknown code gives an empty text, while local gives the TABDEF folder.
    return {};
}

// Without a server, every path derives from Caminho_Base_Dados, so data and database codes share
// one folder: "B", "D" and "BK" give the same path.
QString local(const Ajustes& a, const QString& c) {
    const QString arq = a.cbd + QStringLiteral("ARQ");
    const QString dados = arq + a.ano + kBarra;
    const auto criada = [](const QString& pasta) {
        criaPasta(pasta);
        return pasta;
    };

    if (c == u"B" || c == u"D" || c == u"BK") {
        return dados;
    }
    // "BA2" and "DA2" both go back two years.
    if (c.startsWith(u"BA") || c.startsWith(u"DA")) {
        return arq + a.anoMais(-numeroDoCodigo(c)) + kBarra;
    }
    for (int n = 2; n <= 4; ++n) {
        if (c.startsWith(QStringLiteral("B%1A").arg(n))) {
            return arq + a.anoMais(-n) + kBarra;
        }
    }
    if (c == u"AP") {
        return a.cbd;
    }
    if (c == u"BKAD" || c == u"BKAB") {
        return criada(dados + QStringLiteral("BCK\\"));
    }
    if (c == u"TPB" || c == u"TPD") {
        return criada(dados + QStringLiteral("TEMP\\"));
    }
    if (c == u"DE") {
        return criada(dados + QStringLiteral("EXPORTA\\"));
    }
    if (c == u"DI") {
        return criada(dados + QStringLiteral("IMPORTA\\"));
    }
    if (c == u"RTM") {
        return criada(a.cbd + QStringLiteral("RTM\\"));
    }
    if (c == u"EXE") {
        return a.rootB.endsWith(kBarra) ? a.rootB : a.rootB + kBarra;
    }
    // Every other code, including "TD", "TB" and unknown ones, gives the root's TABDEF folder.
    return comTabdef(a.rootB, kBarra);
}

}  // namespace

void definePastaExecutavel(const QString& pasta) {
    pastaDefinida() = pasta;
}

QString pastaExecutavel() {
    const QString& definida = pastaDefinida();
    return comSeparadorNativo(definida.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : definida);
}

QString LeVariavelAmbiente(const QString& nome) {
    // The variable name is passed in the local 8-bit encoding.
    return qEnvironmentVariable(nome.toLocal8Bit());
}

QString pastaDoUsuario() {
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        // The separator follows APPDATA: one "/" in it makes all the added separators "/".
        const QString sep = appData.contains(u'/') ? QStringLiteral("/") : kBarra;
        return appData + sep + QStringLiteral("Damroske") + sep + QStringLiteral("ZORV_8") + sep;
    }
#ifdef Q_OS_WIN
    return {};
#else
    // Reached only off Windows when APPDATA is unset or blank.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) {
        return {};
    }
    return config + QStringLiteral("/Damroske/ZORV_8/");
#endif
}

QString LocalIni(const QString& arquivo) {
    const QString exe = pastaExecutavel();
    const QString usuario = pastaDoUsuario();
    // Terminal mode is always read from the executable folder's file, never from a per-user copy.
    const IniFile zorvExe(caminhoNativo(exe + QStringLiteral("ZORV.INI")));
    const bool terminal =
        zorvExe.readString(kSecao, u"TERMINAL_SERVICES", QStringLiteral("N")).trimmed() == u"S";
    // Without a per-user folder there is nowhere to keep a copy: the shared file serves.
    if (!terminal || usuario.isEmpty()) {
        return exe;
    }
    // The copy is made only when the per-user file is missing, so an existing copy is never
    // overwritten; if the folder or the copy cannot be made, the shared folder is used.
    if (!existeArquivo(caminhoNativo(usuario + arquivo))) {
        if (!QDir().mkpath(caminhoNativo(usuario))) {
            return exe;
        }
        if (!QFile::copy(caminhoNativo(exe + arquivo), caminhoNativo(usuario + arquivo))) {
            return exe;
        }
    }
    // Checked again, because the copy may report success and still leave no file.
    return existeArquivo(caminhoNativo(usuario + arquivo)) ? usuario : exe;
}

QString arquivoZorvIni() {
    // The name given to LocalIni differs in case from the name opened; off Windows, caminhoNativo
    // finds either case on disk.
    return caminhoNativo(LocalIni(QStringLiteral("ZORV.INI")) + QStringLiteral("zorv.ini"));
}

QString raizZorv(QStringView valor) {
    // The search ignores case but the suffix is rewritten in uppercase: "d:\zorv_8\X" gives
    // "d:\ZORV_8".
    const qsizetype onde = valor.indexOf(QLatin1String("ZORV_8"), 0, Qt::CaseInsensitive);
    if (onde < 0) {
        return valor.toString();
    }
    return valor.first(onde).toString() + QStringLiteral("ZORV_8");
}

QString PegaCaminho(const QString& codigo) {
    // Nothing is cached, so each call sees the settings file as it is now.
    const Ajustes ajustes{IniFile(arquivoZorvIni())};
    const QString c = maiusculasAscii(codigo);
    // An empty Servidor selects local paths.
    return ajustes.serv.isEmpty() ? local(ajustes, c) : remoto(ajustes, c);
}

QString caminhoNativo(const QString& caminho) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(caminho);
#else
    QString p = caminho;
    p.replace(u'\\', u'/');
    // A path that exists as written skips the directory scans.
    if (p.isEmpty() || QFileInfo::exists(p)) {
        return p;
    }
    // Walk the parts from the first; where a part does not exist as written, take the entry of
    // its folder that differs only in case.
    const bool absoluto = p.startsWith(u'/');
    const bool barraFinal = p.endsWith(u'/');
    const QStringList partes = p.split(u'/', Qt::SkipEmptyParts);
    QString atual = absoluto ? QStringLiteral("/") : QString();
    qsizetype i = 0;
    for (; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        QString candidato = atual + parte;
        // "." and ".." are kept as written, and the first entry that matches without regard to
        // case is taken.
        if (parte != u"." && parte != u".." && !QFileInfo::exists(candidato)) {
            const QDir pasta(atual.isEmpty() ? QStringLiteral(".") : atual);
            const QStringList nomes = pasta.entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
            QString achado;
            for (const QString& nome : nomes) {
                if (nome.compare(parte, Qt::CaseInsensitive) == 0) {
                    achado = nome;
                    break;
                }
            }
            if (achado.isEmpty()) {
                // The walk stops at the first part that exists in no case, and the loop below
                // appends that part and the rest unchanged.
                break;
            }
            candidato = atual + achado;
        }
        atual = candidato + u'/';
    }
    for (; i < partes.size(); ++i) {
        atual += partes[i] + u'/';
    }
    // The size test keeps the root "/" whole.
    if (!barraFinal && atual.size() > 1) {
        atual.chop(1);
    }
    return atual;
#endif
}

QString caminhoBaseDados(const QString& caminho) {
    // "C:\..." is a drive; a longer name before the colon is a server.
    const qsizetype doisPontos = caminho.indexOf(u':');
    // A colon at index 1 is a drive ("C:\x") and goes on to caminhoNativo; "SRV:/db" has its colon
    // at 3 and is returned unchanged.
    if (doisPontos > 1) {
        return caminho;
    }
    return caminhoNativo(caminho);
}

}  // namespace tceto

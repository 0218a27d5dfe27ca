/* Large data set, part 2: the procedures that make the rows. Every draw comes from one linear
   congruential sequence per procedure, so a factor always yields the same data. Amounts are
   drawn as whole cents and become NUMERIC(15,2) by exact scaling. */

SET TERM ^ ;

/* Next value of the pseudo-random sequence (31 bits; the product stays inside BIGINT). */
CREATE FUNCTION MKL_PROX (S BIGINT) RETURNS BIGINT
AS
BEGIN
  RETURN MOD(S * 1103515245 + 12345, 2147483648);
END^

/* A draw from 0 to N - 1 made of the high bits of this state and of the next (the low bits of
   such a sequence repeat far too soon). */
CREATE FUNCTION MKL_SORTEIO (S BIGINT, N INTEGER) RETURNS INTEGER
AS
BEGIN
  RETURN MOD((S / 65536) * 32768 + MKL_PROX(S) / 65536, N);
END^

/* Modulo-11 check digit of a taxpayer number's digits. The weights run 2, 3, ... from the right
   and start again at 2 after CICLO (9 for company numbers; any larger value for persons). */
CREATE FUNCTION MKL_DIGITO (BASE VARCHAR(14), CICLO INTEGER) RETURNS INTEGER
AS
DECLARE I INTEGER;
DECLARE SOMA INTEGER = 0;
DECLARE PESO INTEGER = 2;
BEGIN
  I = CHAR_LENGTH(BASE);
  WHILE (I > 0) DO
  BEGIN
    SOMA = SOMA + CAST(SUBSTRING(BASE FROM I FOR 1) AS INTEGER) * PESO;
    PESO = IIF(PESO = CICLO, 2, PESO + 1);
    I = I - 1;
  END
  RETURN IIF(MOD(SOMA, 11) < 2, 0, 11 - MOD(SOMA, 11));
END^

/* Entities with their units and bank accounts, allocations, creditors and revenue items. */
CREATE PROCEDURE MKL_CADASTROS (ENTIDADES INTEGER, FICHAS INTEGER, CREDORES INTEGER)
AS
DECLARE S BIGINT = 20130101;
DECLARE E INTEGER;
DECLARE K INTEGER;
DECLARE C INTEGER;
DECLARE R INTEGER;
DECLARE PODER VARCHAR(2);
DECLARE ORGAO VARCHAR(2);
DECLARE NOME VARCHAR(80);
DECLARE BASE VARCHAR(14);
DECLARE DOC VARCHAR(14);
DECLARE CLASSIF INTEGER;
DECLARE CATEC VARCHAR(24);
BEGIN
  E = 1;
  WHILE (E <= ENTIDADES) DO
  BEGIN
    PODER = IIF(E = 2, '01', '02');
    ORGAO = LPAD(E, 2, '0');
    NOME = DECODE(E, 1, 'PREFEITURA MUNICIPAL DE CARGA ALTA',
                     2, 'CÂMARA MUNICIPAL DE CARGA ALTA',
                     3, 'FUNDO MUNICIPAL DE SAÚDE DE CARGA ALTA',
                     4, 'FUNDO MUNICIPAL DE EDUCAÇÃO DE CARGA ALTA',
                     5, 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL DE CARGA ALTA',
                     6, 'INSTITUTO DE PREVIDÊNCIA DE CARGA ALTA',
                     'AUTARQUIA MUNICIPAL ' || ORGAO || ' DE CARGA ALTA');
    BASE = LPAD(11000000 + E * 1111, 8, '0') || '0001';
    DOC = BASE || MKL_DIGITO(BASE, 9);
    DOC = DOC || MKL_DIGITO(DOC, 9);
    INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE)
      VALUES (:E, :NOME,
              SUBSTRING(:DOC FROM 1 FOR 2) || '.' || SUBSTRING(:DOC FROM 3 FOR 3) || '.' ||
              SUBSTRING(:DOC FROM 6 FOR 3) || '/' || SUBSTRING(:DOC FROM 9 FOR 4) || '-' ||
              SUBSTRING(:DOC FROM 13 FOR 2),
              IIF(:E = 1, 1, 8), :PODER || :ORGAO || '01');
    INSERT INTO TABUNIDADE VALUES (:PODER || :ORGAO || '01', 'GABINETE - ' || SUBSTRING(:NOME FROM 1 FOR 40),
                                   MOD(:E - 1, 12) + 1, :PODER, :ORGAO, '01');
    INSERT INTO TABUNIDADE VALUES (:PODER || :ORGAO || '02', 'OPERAÇÕES - ' || SUBSTRING(:NOME FROM 1 FOR 40),
                                   MOD(:E, 12) + 1, :PODER, :ORGAO, '02');

    /* Two banks and the cash account. */
    INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, VINGRUPO, VINCODIGO, TIPO_AL, CLASS_AL)
      VALUES ((:E * 1000 + 1) || '-' || MOD(:E, 10), :E, '001', '0591-2', '111111901', '11111190100000000', '001', '000', '1', '1');
    INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, VINGRUPO, VINCODIGO, TIPO_AL, CLASS_AL)
      VALUES ((:E * 1000 + 2) || '-' || MOD(:E + 1, 10), :E, '104', '1234-0', '111111902', '11111190200000000', '003', '001', '1', '2');
    INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, VINGRUPO, VINCODIGO, TIPO_AL, CLASS_AL)
      VALUES ('CX' || :E, :E, '000', '00000', '3111', '11111010000000000', '001', '000', '9', '9');

    /* Allocations: the chamber spends only on its own action, the others on every other. */
    K = 1;
    WHILE (K <= FICHAS) DO
    BEGIN
      S = MKL_PROX(S);
      CLASSIF = IIF(E = 2, 2, 1 + MKL_SORTEIO(S, 9));
      IF (CLASSIF >= 2 AND E <> 2) THEN
        CLASSIF = CLASSIF + 1;
      S = MKL_PROX(S);
      SELECT CATEC FROM MKL_RUBRICA WHERE N = 1 + MKL_SORTEIO(:S, 8) INTO :CATEC;
      INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,
                          PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO,
                          VINCODIGO, DOTAC, BALCO)
        SELECT :E * 100000 + :K, :E, 'N', :PODER, :ORGAO, IIF(MOD(:K, 2) = 1, '01', '02'), FUNCAO,
               SUBFUNCAO, PROGRAMA, PROJATIV, SUBSTRING(:CATEC FROM 1 FOR 1),
               SUBSTRING(:CATEC FROM 3 FOR 1), SUBSTRING(:CATEC FROM 5 FOR 2),
               SUBSTRING(:CATEC FROM 8 FOR 2), SUBSTRING(:CATEC FROM 11 FOR 2), VINGRUPO,
               VINCODIGO, 0, '522110000000000000'
        FROM MKL_CLASSIF WHERE N = :CLASSIF;
      K = K + 1;
    END

    /* Revenue items: every entity collects each revenue; only the city hall deducts. */
    INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA)
      SELECT :E * 1000 + N, CODRE, :E, VINGRUPO, VINCODIGO, 'N' FROM MKL_RECEITA
      WHERE PESO > 0 OR :E = 1;
    E = E + 1;
  END

  /* Creditors: seven in ten companies, the rest persons, all with valid taxpayer numbers. */
  C = 1;
  WHILE (C <= CREDORES) DO
  BEGIN
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 10);
    IF (R < 7) THEN
    BEGIN
      BASE = LPAD(20000000 + C * 37, 8, '0') || '0001';
      DOC = BASE || MKL_DIGITO(BASE, 9);
      DOC = DOC || MKL_DIGITO(DOC, 9);
      INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DTCAD, ENDER, CEPCI, UF, CEP, TELEF)
        VALUES (:C, '01',
                SUBSTRING(:DOC FROM 1 FOR 2) || '.' || SUBSTRING(:DOC FROM 3 FOR 3) || '.' ||
                SUBSTRING(:DOC FROM 6 FOR 3) || '/' || SUBSTRING(:DOC FROM 9 FOR 4) || '-' ||
                SUBSTRING(:DOC FROM 13 FOR 2),
                'FORNECEDORA ' || :C || ' COMÉRCIO E SERVIÇOS LTDA', '2010-01-01', 'AVENIDA JK, ' || :C,
                'PALMAS', 'TO', '77001-000', '(63) 3212-0000');
    END
    ELSE
    BEGIN
      BASE = LPAD(100000000 + C * 7919, 9, '0');
      DOC = BASE || MKL_DIGITO(BASE, 100);
      DOC = DOC || MKL_DIGITO(DOC, 100);
      INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, DTCAD, ENDER, CEPCI, UF, CEP, TELEF)
        VALUES (:C, '02',
                SUBSTRING(:DOC FROM 1 FOR 3) || '.' || SUBSTRING(:DOC FROM 4 FOR 3) || '.' ||
                SUBSTRING(:DOC FROM 7 FOR 3) || '-' || SUBSTRING(:DOC FROM 10 FOR 2),
                'JOSÉ DA SILVA CONCEIÇÃO ' || :C, '2011-06-15', 'RUA 7, QUADRA ' || :C,
                'PARAÍSO DO TOCANTINS', 'TO', '77600-000', '(63) 3602-0000');
    END
    C = C + 1;
  END
END^


/* Commitment rows in date order, with their reinforcements and annulments, liquidations with
   their invoices or tickets, and the payments (order, sub-commitment, order item, distribution)
   with a few reversals. A commitment is liquidated for exactly what stays committed, and a
   liquidation is paid once at most. */
CREATE PROCEDURE MKL_DESPESAS (ENTIDADES INTEGER, FICHAS INTEGER, CREDORES INTEGER, EMPENHOS INTEGER,
                               LEIS INTEGER, DECRETOS INTEGER)
AS
DECLARE S BIGINT = 19700101;
DECLARE R INTEGER;
DECLARE E INTEGER;
DECLARE FICHA INTEGER;
DECLARE CATEC VARCHAR(24);
DECLARE ELEMENTO VARCHAR(2);
DECLARE VG VARCHAR(3);
DECLARE VC VARCHAR(3);
DECLARE TPEM VARCHAR(2);
DECLARE CODIF INTEGER;
DECLARE LICIT VARCHAR(60);
DECLARE NUMLIC INTEGER;
DECLARE CONTRATO VARCHAR(10);
DECLARE CONVENIO INTEGER;
DECLARE CODOBRA INTEGER;
DECLARE LINHAS INTEGER = 0;
DECLARE PK INTEGER = 0;
DECLARE ORIGEM INTEGER;
DECLARE NEMPG INTEGER = 0;
DECLARE DC INTEGER;
DECLARE DL INTEGER;
DECLARE DP INTEGER;
DECLARE A BIGINT;
DECLARE PARTE BIGINT;
DECLARE LIQUIDO BIGINT;
DECLARE V BIGINT;
DECLARE SOMA BIGINT;
DECLARE NL INTEGER;
DECLARE J INTEGER;
DECLARE DOC VARCHAR(30);
DECLARE NOTAS INTEGER = 0;
DECLARE ORDPG INTEGER = 0;
DECLARE IDR INTEGER = 0;
DECLARE CONTA VARCHAR(12);
DECLARE CHEQN VARCHAR(20);
DECLARE TIPODOC CHAR(1);
DECLARE INICIO DATE = DATE '2013-01-01';
DECLARE LEI INTEGER;
BEGIN
  WHILE (LINHAS < EMPENHOS) DO
  BEGIN
    S = MKL_PROX(S);
    E = 1 + MKL_SORTEIO(S, ENTIDADES);
    S = MKL_PROX(S);
    FICHA = E * 100000 + 1 + MKL_SORTEIO(S, FICHAS);
    SELECT CATEGORIA || '.' || GRUPO || '.' || MODALIDADE || '.' || ELEMENTO || '.' || DESDOBRO,
           ELEMENTO, VINGRUPO, VINCODIGO
      FROM DESDIS WHERE FICHA = :FICHA INTO :CATEC, :ELEMENTO, :VG, :VC;
    DC = (LINHAS * 330) / EMPENHOS;
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 100);
    TPEM = CASE WHEN R < 70 THEN 'OR' WHEN R < 85 THEN 'GL' WHEN R < 97 THEN 'ES' ELSE 'AD' END;
    S = MKL_PROX(S);
    A = 1000 + MKL_SORTEIO(S, 499000);
    S = MKL_PROX(S);
    IF (MKL_SORTEIO(S, 10) = 0) THEN
      A = A * 20;
    S = MKL_PROX(S);
    CODIF = 1 + MKL_SORTEIO(S, CREDORES);
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 10);
    LICIT = DECODE(R, 0, NULL, 1, 'DISPENSA DE LICITAÇÃO', 2, 'INEXIGIBILIDADE DE LICITAÇÃO',
                   3, 'CONVITE 012/2013', 4, 'TOMADA DE PREÇOS 004/2013',
                   5, 'CONCORRÊNCIA 001/2013', 6, 'PREGÃO PRESENCIAL 010/2013',
                   7, 'PREGÃO ELETRÔNICO 022/2013', 'PREGÃO ELETRÔNICO 031/2013');
    NUMLIC = DECODE(R, 6, 1, 7, 2, 8, 3, 9, 3, NULL);
    CONTRATO = IIF(R BETWEEN 3 AND 5, '0012', NULL);
    CONVENIO = IIF(VG = '005' AND R < 3, 1, NULL);
    CODOBRA = IIF(ELEMENTO = '51', 1, NULL);
    NEMPG = NEMPG + 1;
    PK = PK + 1;
    ORIGEM = PK;
    INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, REFORCO, TPEM, FICHA, CATEC, VINGRUPO,
                        VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO, CONVENIO, CODOBRA)
      VALUES (:PK, :NEMPG, :INICIO + :DC, :A * 0.01, 'N', :TPEM, :FICHA, :CATEC, :VG, :VC,
              :CODIF, 'Empenho da despesa ' || :CATEC || ' conforme processo ' || :NEMPG || '/2013',
              :LICIT, :NUMLIC, :CONTRATO, :CONVENIO, :CODOBRA);
    LINHAS = LINHAS + 1;
    LIQUIDO = A;

    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 100);
    IF (R < 3) THEN
    BEGIN
      PARTE = MAXVALUE(A / 10, 1);
      PK = PK + 1;
      INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, FICHA, CATEC,
                          VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO)
        VALUES (:PK, :ORIGEM, :NEMPG, :INICIO + :DC + 1, :PARTE * 0.01, 'S', :TPEM, :FICHA, :CATEC,
                :VG, :VC, :CODIF, 'Reforço do empenho ' || :NEMPG, :LICIT, :NUMLIC, :CONTRATO);
      LINHAS = LINHAS + 1;
      LIQUIDO = LIQUIDO + PARTE;
    END
    ELSE IF (R < 8) THEN
    BEGIN
      PARTE = MAXVALUE(A / 5, 1);
      PK = PK + 1;
      INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, FICHA, CATEC,
                          VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO)
        VALUES (:PK, :ORIGEM, :NEMPG, :INICIO + :DC + 2, -:PARTE * 0.01, 'N',
                IIF(:TPEM = 'AD', 'DA', :TPEM), :FICHA, :CATEC, :VG, :VC, :CODIF,
                'Anulação parcial do empenho ' || :NEMPG, :LICIT, :NUMLIC, :CONTRATO);
      LINHAS = LINHAS + 1;
      LIQUIDO = LIQUIDO - PARTE;
    END

    /* Liquidations and their payments. */
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 100);
    NL = CASE WHEN R < 8 THEN 0 WHEN R < 84 THEN 1 ELSE 2 END;
    S = MKL_PROX(S);
    DL = DC + 3 + MKL_SORTEIO(S, 25);
    J = 1;
    SOMA = 0;
    WHILE (J <= NL) DO
    BEGIN
      V = IIF(J = NL, LIQUIDO - SOMA, LIQUIDO / NL);
      SOMA = SOMA + V;
      S = MKL_PROX(S);
      IF (J > 1) THEN
        DL = MINVALUE(364, DL + 1 + MKL_SORTEIO(S, 10));
      R = MKL_SORTEIO(S, 100);
      DOC = CASE WHEN ELEMENTO = '14' THEN 'DIÁRIA'
                 WHEN ELEMENTO IN ('11', '13') THEN 'FOLHA DE PAGAMENTO'
                 WHEN ELEMENTO = '36' THEN 'RECIBO'
                 WHEN R < 3 THEN 'BILHETE DE PASSAGEM'
                 ELSE 'NOTA FISCAL' END;
      INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC)
        VALUES (:ORIGEM, :J, :INICIO + :DL, :V * 0.01,
                'Liquidação ' || :J || ' do empenho ' || :NEMPG, :DOC);
      IF (DOC = 'NOTA FISCAL') THEN
      BEGIN
        NOTAS = NOTAS + 1;
        /* One invoice in twenty lacks its authorisation: the receipts file flags it. */
        INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, AUTORIZANF, SERIE, VALOR)
          VALUES (:ORIGEM, :J, LPAD(:NOTAS, 6, '0'), IIF(MOD(:NOTAS, 20) = 0, '', 'A' || (:NOTAS * 7)),
                  '1', :V * 0.01);
      END
      ELSE IF (DOC STARTING WITH 'BILHETE') THEN
        INSERT INTO DESPESAD (PKEMP, NUMSUB, NUMBILH, VALORBILH)
          VALUES (:ORIGEM, :J, 'BLH' || :ORIGEM || :J, :V * 0.01);

      S = MKL_PROX(S);
      R = MKL_SORTEIO(S, 100);
      IF (R >= 3) THEN
      BEGIN
        S = MKL_PROX(S);
        DP = MINVALUE(364, DL + MKL_SORTEIO(S, 15));
        CONTA = CASE WHEN R < 8 THEN 'CX' || E
                     WHEN VG = '003' THEN (E * 1000 + 2) || '-' || MOD(E + 1, 10)
                     ELSE (E * 1000 + 1) || '-' || MOD(E, 10) END;
        TIPODOC = IIF(R >= 70, '2', '1');
        CHEQN = CASE WHEN R < 8 THEN '' WHEN R >= 70 THEN 'TED' || LPAD(ORDPG + 1, 7, '0')
                     ELSE LPAD(ORDPG + 1, 6, '0') END;
        ORDPG = ORDPG + 1;
        INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU, COMP, DTPAG)
          VALUES (:ORDPG, :ORDPG, :E, 'Pagamento da liquidação ' || :J || ' do empenho ' || :NEMPG,
                  'S', :INICIO + :DP);
        INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (:ORIGEM, :J, :J);
        INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (:ORDPG, :ORIGEM, :J);
        IDR = IDR + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, ORDPG, ORDPGSEQ,
                                      VALOR, CONTA, CHEQN, TIPODOCFINAN)
          VALUES (:IDR, :E, :ORIGEM, :J, :NEMPG, :INICIO + :DP, :ORDPG, :ORDPG, :V * 0.01, :CONTA,
                  :CHEQN, :TIPODOC);
        /* A reversal goes through a sub-commitment of its own that names the one paid. */
        S = MKL_PROX(S);
        IF (MKL_SORTEIO(S, 100) = 0 AND DP <= 355) THEN
        BEGIN
          INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (:ORIGEM, 100 + :J, :J, :J);
          IDR = IDR + 1;
          INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, ORDPG, ORDPGSEQ,
                                        VALOR, CONTA, CHEQN, TIPODOCFINAN)
            VALUES (:IDR, :E, :ORIGEM, 100 + :J, :NEMPG, :INICIO + :DP + 5, :ORDPG, :ORDPG,
                    -:V * 0.01, :CONTA, :CHEQN, :TIPODOC);
        END
      END
      J = J + 1;
    END
  END

  /* Allocations cover what was committed on them with some room left, so a change by decree
     may take a little away; then the budget law repeats them. */
  UPDATE DESDIS D SET DOTAC = MAXVALUE(1000.00,
      CAST(CEILING(COALESCE((SELECT SUM(P.VADEM) FROM DESPES P WHERE P.FICHA = D.FICHA AND P.VADEM > 0), 0)
                   * 1.15 / 100) * 100 AS NUMERIC(15,2)));

  /* The decrees, spread over the year, each opening its credits under the budget law's own
     authorisation (one in four) or under a law of the year that comes before it; a law's
     decrees follow one another, so each law has one date and one publication. */
  J = 1;
  WHILE (J <= DECRETOS) DO
  BEGIN
    LEI = ((J - 1) * LEIS) / DECRETOS;
    INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI, DATAPUB, DTLAN)
      VALUES (LPAD(:J, MAXVALUE(3, CHAR_LENGTH(:DECRETOS)), '0') || '/2013',
              IIF(MOD(:J, 4) = 1, '1.250/2012', '1.' || (262 + :LEI) || '/2013'),
              IIF(MOD(:J, 4) = 1, DATE '2012-12-14', DATE '2013-01-02' + (:LEI * 350) / :LEIS),
              IIF(MOD(:J, 4) = 1, DATE '2012-12-17', DATE '2013-01-04' + (:LEI * 350) / :LEIS),
              DATE '2013-01-10' + ((:J - 1) * 344) / MAXVALUE(:DECRETOS - 1, 1));
    J = J + 1;
  END
  /* An entity's changed allocations take decrees evenly spaced over the whole list, each entity
     starting one further on, so that every entity's changes spread over the year. */
  INSERT INTO DESALD (FICHA, DECRETO, DTLAN, NLANC, IE, VALOR)
    SELECT X.FICHA, C.DECRETO, C.DTLAN, X.FICHA, DECODE(MOD(X.FICHA, 20), 0, 3, 7, 1, 2),
           CAST(X.DOTAC * DECODE(MOD(X.FICHA, 20), 0, 0.10, 7, -0.05, 0.08) AS NUMERIC(15,2))
    FROM (SELECT FICHA, EMPRESA, DOTAC,
                 ROW_NUMBER() OVER (PARTITION BY EMPRESA ORDER BY FICHA) N,
                 COUNT(*) OVER (PARTITION BY EMPRESA) TOTAL
          FROM DESDIS WHERE MOD(FICHA, 20) IN (0, 7, 13)) X
    INNER JOIN CADDECRETO C
      ON C.DECRETO = LPAD(1 + MOD(((X.N - 1) * :DECRETOS) / X.TOTAL + X.EMPRESA, :DECRETOS),
                          MAXVALUE(3, CHAR_LENGTH(:DECRETOS)), '0') || '/2013';
  INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,
                      VINGRUPO, VINCODIGO, CATEC, DOTAC)
    SELECT EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, VINGRUPO,
           VINCODIGO, CATEGORIA || '.' || GRUPO || '.' || MODALIDADE || '.' || ELEMENTO || '.' || DESDOBRO,
           DOTAC
    FROM DESDIS;
END^

/* Receipts in date order, spread over the revenue items by their weights; the city hall's
   transfers that feed the education fund come with their deduction. The revenue budget and the
   deduction budget are what was collected, rounded up. */
CREATE PROCEDURE MKL_RECEITAS (ENTIDADES INTEGER, RECEITAS INTEGER)
AS
DECLARE S BIGINT = 18220907;
DECLARE I INTEGER = 0;
DECLARE NLANC INTEGER = 0;
DECLARE R INTEGER;
DECLARE E INTEGER;
DECLARE N INTEGER;
DECLARE A BIGINT;
DECLARE DIA DATE;
DECLARE CONTA VARCHAR(12);
BEGIN
  WHILE (I < RECEITAS) DO
  BEGIN
    S = MKL_PROX(S);
    E = 1 + MKL_SORTEIO(S, ENTIDADES);
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 100);
    N = CASE WHEN R < 15 THEN 1 WHEN R < 30 THEN 2 WHEN R < 55 THEN 3 WHEN R < 65 THEN 4
             WHEN R < 90 THEN 5 ELSE 6 END;
    S = MKL_PROX(S);
    A = IIF(N IN (3, 5), 500000 + MKL_SORTEIO(S, 4500000), 5000 + MKL_SORTEIO(S, 995000));
    DIA = DATE '2013-01-01' + (I * 365) / RECEITAS;
    CONTA = IIF(N IN (4, 6), (E * 1000 + 2) || '-' || MOD(E + 1, 10), (E * 1000 + 1) || '-' || MOD(E, 10));
    NLANC = NLANC + 1;
    INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA, TIPODOCFINAN)
      VALUES (:NLANC, :E * 1000 + :N, :A * 0.01, :DIA, :CONTA, '1');
    IF (E = 1 AND N IN (3, 5)) THEN
    BEGIN
      NLANC = NLANC + 1;
      INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, TIPODOCFINAN)
        VALUES (:NLANC, :E * 1000 + IIF(:N = 3, 7, 8), -(:A / 5) * 0.01, :DIA, :E * 1000 + :N,
                :CONTA, '1');
    END
    I = I + 1;
  END

  INSERT INTO RECORC (CODRE, EMPRESA, TOTOR)
    SELECT D.CODRE, D.EMPRESA, CAST(CEILING(SUM(R.VAREC) * 1.05 / 100) * 100 AS NUMERIC(15,2))
    FROM RECDIS D INNER JOIN RECEIT R ON R.FICHA = D.FICHA
    WHERE D.CODRE NOT STARTING WITH '95'
    GROUP BY D.CODRE, D.EMPRESA;
  INSERT INTO RECORC_DEDUCOES (CODRE_REF, FICHA, CODRE, VALOR, COD_TCE)
    SELECT X.CODRE, R.FICHADEDUZ, Y.CODRE,
           CAST(CEILING(-SUM(R.VAREC) * 1.05 / 100) * 100 AS NUMERIC(15,2)),
           IIF(Y.CODRE STARTING WITH '1721', '9172010201000000', '9172220100000000')
    FROM RECEIT R INNER JOIN RECDIS X ON X.FICHA = R.FICHA
    INNER JOIN RECDIS Y ON Y.FICHA = R.FICHADEDUZ
    GROUP BY X.CODRE, R.FICHADEDUZ, Y.CODRE;
END^

/* The multi-year plan 2010-2013 with the guidelines law of the exercise and the plan-change
   laws; the plan's programmes; its actions: first each classification an entity's
   budget may use, in both of its units, then further projects of the plan, a fifth of them
   brought in by a change law; and changes of the actions' goals by the change laws. */
CREATE PROCEDURE MKL_PLANO (ENTIDADES INTEGER, ACOES INTEGER, LEIS INTEGER)
AS
DECLARE S BIGINT = 20092009;
DECLARE K INTEGER;
DECLARE E INTEGER;
DECLARE N INTEGER;
DECLARE U INTEGER;
DECLARE M INTEGER;
DECLARE A BIGINT;
DECLARE BASE INTEGER;
DECLARE PROJETOS INTEGER;
DECLARE DIA DATE;
DECLARE CODLEI INTEGER;
DECLARE TIPO VARCHAR(2);
DECLARE PROJATIV VARCHAR(4);
BEGIN
  INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, DTINIALT)
    VALUES (1, 'PPA', '1.100/2009', '2009-09-21', '2009-09-25', '2010-01-01');
  INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, DTINIALT)
    VALUES (2, 'LDO', '1.231/2012', '2012-06-20', '2012-06-22', NULL);
  /* Half the change laws came before the exercise, half during it, one or more a bimester. */
  K = 1;
  WHILE (K <= LEIS) DO
  BEGIN
    IF (MOD(K, 2) = 1) THEN
      DIA = DATE '2010-06-01' + (((K - 1) / 2) * 900) / MAXVALUE((LEIS + 1) / 2 - 1, 1);
    ELSE
      DIA = DATE '2013-01-10' + ((K / 2 - 1) * 344) / MAXVALUE(LEIS / 2 - 1, 1);
    INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, DTINIALT)
      VALUES (:K + 2, 'ALT', '2.' || LPAD(:K, 3, '0') || '/' || EXTRACT(YEAR FROM :DIA), :DIA,
              :DIA + 3, :DIA + 3);
    K = K + 1;
  END

  INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA)
    SELECT ROW_NUMBER() OVER (ORDER BY PROGRAMA), PROGRAMA FROM TABPROGRAMA;
  PROJETOS = MINVALUE(MAXVALUE(ACOES / 4, 1), 999);
  K = 1;
  WHILE (K <= PROJETOS) DO
  BEGIN
    INSERT INTO TABPROJATIV (PROJATIV, NOME, UNIDADE)
      VALUES ('3' || LPAD(:K, 3, '0'), 'Projeto ' || :K || ' do plano plurianual', '0201');
    K = K + 1;
  END

  BASE = ENTIDADES * 20;
  K = 1;
  WHILE (K <= ACOES) DO
  BEGIN
    CODLEI = 1;
    TIPO = 'NV';
    IF (K <= BASE) THEN
    BEGIN
      E = 1 + MOD(K - 1, ENTIDADES);
      N = 1 + MOD((K - 1) / ENTIDADES, 10);
      U = 1 + (K - 1) / (ENTIDADES * 10);
      PROJATIV = NULL;
    END
    ELSE
    BEGIN
      S = MKL_PROX(S);
      E = 1 + MKL_SORTEIO(S, ENTIDADES);
      S = MKL_PROX(S);
      N = 1 + MKL_SORTEIO(S, 10);
      S = MKL_PROX(S);
      U = 1 + MKL_SORTEIO(S, 2);
      S = MKL_PROX(S);
      PROJATIV = '3' || LPAD(1 + MKL_SORTEIO(S, PROJETOS), 3, '0');
      S = MKL_PROX(S);
      IF (MKL_SORTEIO(S, 5) = 0) THEN
      BEGIN
        S = MKL_PROX(S);
        CODLEI = 3 + MKL_SORTEIO(S, LEIS);
        TIPO = 'IN';
      END
    END
    /* The chamber acts only through its own classification, the others never through it. */
    IF (E = 2) THEN
      N = 2;
    ELSE IF (N = 2) THEN
      N = 1;
    S = MKL_PROX(S);
    M = 1 + MKL_SORTEIO(S, 200);
    S = MKL_PROX(S);
    A = 1000000 + MKL_SORTEIO(S, 199000000);
    INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO,
                           SUBFUNCAO, PROJATIV, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2,
                           ANO3, ANO4)
      SELECT :K, P.CODPROG, :CODLEI, :E, IIF(:E = 2, '01', '02'), LPAD(:E, 2, '0'), '0' || :U,
             C.FUNCAO, C.SUBFUNCAO, COALESCE(:PROJATIV, C.PROJATIV), :TIPO,
             IIF(:TIPO = 'IN', 0, :M), IIF(:TIPO = 'IN', 0, :M), IIF(:TIPO = 'IN', 0, :M), :M + 1,
             IIF(:TIPO = 'IN', 0, :A * 0.0090), IIF(:TIPO = 'IN', 0, :A * 0.0095),
             IIF(:TIPO = 'IN', 0, :A * 0.0100), :A * 0.0105
      FROM MKL_CLASSIF C INNER JOIN PPA_PROGRAMA P ON P.PROGRAMA = C.PROGRAMA
      WHERE C.N = :N;
    K = K + 1;
  END

  K = 1;
  WHILE (K <= ACOES / 4) DO
  BEGIN
    S = MKL_PROX(S);
    N = 1 + MKL_SORTEIO(S, ACOES);
    S = MKL_PROX(S);
    CODLEI = 3 + MKL_SORTEIO(S, LEIS);
    S = MKL_PROX(S);
    A = 100000 + MKL_SORTEIO(S, 4900000);
    INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4)
      VALUES (:N, :CODLEI, 0, 0, 0, 1, 0, 0, 0, :A * 0.01);
    K = K + 1;
  END
END^

/* Extra-budgetary records of every entity (the INSS its payments withhold and the consigned
   loans), collected as receipts on their revenue items and paid over to whom they belong each
   following month through a commitment of the record's extra-budgetary allocation, with no
   liquidation; and the transfers between an entity's own bank and cash accounts. */
CREATE PROCEDURE MKL_EXTRAS (ENTIDADES INTEGER, RECEBIMENTOS INTEGER, TRANSFERENCIAS INTEGER)
AS
DECLARE S BIGINT = 19640331;
DECLARE I INTEGER;
DECLARE E INTEGER;
DECLARE K INTEGER;
DECLARE M INTEGER;
DECLARE R INTEGER;
DECLARE A BIGINT;
DECLARE V NUMERIC(15,2);
DECLARE NLANC INTEGER;
DECLARE PK INTEGER;
DECLARE NEMPG INTEGER;
DECLARE ORDPG INTEGER;
DECLARE IDR INTEGER;
DECLARE FICHA INTEGER;
DECLARE CONTA VARCHAR(12);
DECLARE DESTINO VARCHAR(12);
DECLARE DIA DATE;
BEGIN
  E = 1;
  WHILE (E <= ENTIDADES) DO
  BEGIN
    K = 1;
    WHILE (K <= 2) DO
    BEGIN
      INSERT INTO EXTRA (EMPRESA, EXTRA, CODIF, BALCO, BALCO_TCE, DESCRICAO, SALDO_INICIAL, CREDIT,
                         DEBIT, SALDO, VINGRUPO, VINCODIGO, EXTRA_ANT, RPROC, TIPO_TCE,
                         CREDI_INDEPEND, DEBIT_INDEPEND, LICITA)
        VALUES (:E, :E * 10 + :K, :K, IIF(:K = 1, '512101', '512103'),
                IIF(:K = 1, '21881010100000000', '21881010300000000'),
                IIF(:K = 1, 'INSS RETIDO NA FONTE', 'EMPRÉSTIMOS CONSIGNADOS'), 0, 0, 0, 0, '001',
                '000', NULL, 'N', 3, 0, 0, 'N');
      INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA)
        VALUES (:E * 1000 + 90 + :K, '9999.0' || :K || '.00.00.00.00.00.00', :E, '001', '000',
                'S', :E * 10 + :K);
      INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO,
                          PROGRAMA, PROJATIV, VINGRUPO, VINCODIGO, DOTAC, BALCO, FICHA_EXTRA)
        SELECT :E * 100000 + 99000 + :K, :E, 'S', IIF(:E = 2, '01', '02'), LPAD(:E, 2, '0'), '01',
               FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, '001', '000', 0, IIF(:K = 1, '511101', '511103'),
               :E * 10 + :K
        FROM MKL_CLASSIF WHERE N = IIF(:E = 2, 2, 1);
      K = K + 1;
    END
    E = E + 1;
  END

  SELECT MAX(NLANC) FROM RECEIT INTO :NLANC;
  NLANC = COALESCE(NLANC, 0);
  I = 0;
  WHILE (I < RECEBIMENTOS) DO
  BEGIN
    S = MKL_PROX(S);
    E = 1 + MKL_SORTEIO(S, ENTIDADES);
    S = MKL_PROX(S);
    K = IIF(MKL_SORTEIO(S, 5) = 0, 2, 1);
    S = MKL_PROX(S);
    A = 5000 + MKL_SORTEIO(S, 495000);
    NLANC = NLANC + 1;
    INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA, TIPODOCFINAN)
      VALUES (:NLANC, :E * 1000 + 90 + :K, :A * 0.01, DATE '2013-01-01' + (:I * 365) / :RECEBIMENTOS,
              (:E * 1000 + 1) || '-' || MOD(:E, 10), '1');
    I = I + 1;
  END

  /* Each month's withholdings are paid over on the 20th of the next (December's on the 30th),
     from the bank account they came into. */
  SELECT MAX(PKEMP), MAX(NEMPG) FROM DESPES INTO :PK, :NEMPG;
  SELECT COALESCE(MAX(ORDPG), 0), COALESCE(MAX(ID), 0) FROM RATEIO_PAGAMENTO INTO :ORDPG, :IDR;
  FOR SELECT D.EMPRESA, D.FICHA, X.FICHA_EXTRA FROM RECDIS X
        INNER JOIN DESDIS D ON D.FICHA_EXTRA = X.FICHA_EXTRA AND D.EXTRA = 'S'
      WHERE X.EXTRA = 'S' ORDER BY D.FICHA
      INTO :E, :FICHA, :K DO
  BEGIN
    PK = PK + 1;
    NEMPG = NEMPG + 1;
    INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, REFORCO, TPEM, FICHA, VINGRUPO, VINCODIGO,
                        CODIF, PRODU)
      SELECT :PK, :NEMPG, DATE '2013-01-02', COALESCE(SUM(R.VAREC), 0), 'N', 'OR', :FICHA, '001',
             '000', MOD(:K, 10), 'Recolhimento das retenções do registro extraorçamentário ' || :K
      FROM RECEIT R INNER JOIN RECDIS X ON X.FICHA = R.FICHA WHERE X.FICHA_EXTRA = :K;
    M = 1;
    WHILE (M <= 12) DO
    BEGIN
      SELECT SUM(R.VAREC) FROM RECEIT R INNER JOIN RECDIS X ON X.FICHA = R.FICHA
        WHERE X.FICHA_EXTRA = :K AND R.DTLAN >= DATEADD(:M - 1 MONTH TO DATE '2013-01-01')
          AND R.DTLAN < DATEADD(:M MONTH TO DATE '2013-01-01')
        INTO :V;
      IF (V IS NOT NULL) THEN
      BEGIN
        DIA = IIF(M = 12, DATE '2013-12-30', DATEADD(M MONTH TO DATE '2013-01-20'));
        CONTA = (E * 1000 + 1) || '-' || MOD(E, 10);
        ORDPG = ORDPG + 1;
        IDR = IDR + 1;
        INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU, COMP, DTPAG)
          VALUES (:ORDPG, :ORDPG, :E, 'Recolhimento das retenções de ' || LPAD(:M, 2, '0') || '/2013',
                  'S', :DIA);
        INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (:PK, :M, NULL);
        INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (:ORDPG, :PK, :M);
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, ORDPG, ORDPGSEQ,
                                      VALOR, CONTA, CHEQN, TIPODOCFINAN)
          VALUES (:IDR, :E, :PK, :M, :NEMPG, :DIA, :ORDPG, :ORDPG, :V, :CONTA,
                  'TED' || LPAD(:ORDPG, 7, '0'), '2');
      END
      M = M + 1;
    END
  END

  /* Transfers: between the two banks, or a bank and the cash; one in ten without a history. */
  I = 1;
  WHILE (I <= TRANSFERENCIAS) DO
  BEGIN
    S = MKL_PROX(S);
    E = 1 + MKL_SORTEIO(S, ENTIDADES);
    S = MKL_PROX(S);
    R = MKL_SORTEIO(S, 6);
    CONTA = DECODE(R, 0, (E * 1000 + 1) || '-' || MOD(E, 10), 1, (E * 1000 + 1) || '-' || MOD(E, 10),
                   2, (E * 1000 + 2) || '-' || MOD(E + 1, 10), 3, (E * 1000 + 2) || '-' || MOD(E + 1, 10),
                   4, 'CX' || E, 'CX' || E);
    DESTINO = DECODE(R, 0, (E * 1000 + 2) || '-' || MOD(E + 1, 10), 1, 'CX' || E,
                     2, (E * 1000 + 1) || '-' || MOD(E, 10), 3, 'CX' || E,
                     4, (E * 1000 + 1) || '-' || MOD(E, 10), (E * 1000 + 2) || '-' || MOD(E + 1, 10));
    S = MKL_PROX(S);
    A = 10000 + MKL_SORTEIO(S, 4990000);
    DIA = DATE '2013-01-02' + ((I - 1) * 362) / TRANSFERENCIAS;
    INSERT INTO TRANSFERENCIA (NTRANSF) VALUES (:I);
    INSERT INTO ORDCAI (NTRANSF, CONTA, DTLAN, DEBIT, CREDI, NOME)
      VALUES (:I, :CONTA, :DIA, 0, :A * 0.01,
              IIF(MOD(:I, 10) = 0, NULL, 'TRANSFERÊNCIA ENTRE CONTAS Nº ' || :I));
    INSERT INTO ORDCAI (NTRANSF, CONTA, DTLAN, DEBIT, CREDI, NOME)
      VALUES (:I, :DESTINO, :DIA, :A * 0.01, 0,
              IIF(MOD(:I, 10) = 0, NULL, 'TRANSFERÊNCIA ENTRE CONTAS Nº ' || :I));
    I = I + 1;
  END
END^

/* Fixed assets: each liquidation of equipment buys one asset, held in a sector of the unit that
   committed it; in the year some are revalued and some written off, and at its end a third
   depreciate. The units holding sectors are each entity's two budget units. */
CREATE PROCEDURE MKL_BENS (ENTIDADES INTEGER)
AS
DECLARE E INTEGER;
DECLARE U INTEGER;
DECLARE N INTEGER = 0;
DECLARE PK INTEGER;
DECLARE DIA DATE;
DECLARE V NUMERIC(15,2);
DECLARE SETOR INTEGER;
BEGIN
  E = 1;
  WHILE (E <= ENTIDADES) DO
  BEGIN
    U = 1;
    WHILE (U <= 2) DO
    BEGIN
      INSERT INTO PT_CADPATD (CODIGO_DES, EMPRESA_DES, PODER_DES, ORGAO_DES, UNIDADE_DES)
        VALUES (:E * 10 + :U, :E, IIF(:E = 2, '01', '02'), LPAD(:E, 2, '0'), '0' || :U);
      INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET, NOSET_SET)
        VALUES ((:E * 10 + :U) * 10 + 1, :E * 10 + :U, 'ALMOXARIFADO DA UNIDADE 0' || :U);
      INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET, NOSET_SET)
        VALUES ((:E * 10 + :U) * 10 + 2, :E * 10 + :U, 'SALAS E ESCRITÓRIOS DA UNIDADE 0' || :U);
      U = U + 1;
    END
    E = E + 1;
  END

  FOR SELECT L.PKEMP, CAST(L.DATAE AS DATE), L.VADEM, D.EMPRESA, CAST(D.UNIDADE AS INTEGER)
      FROM DESLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP
        INNER JOIN DESDIS D ON D.FICHA = P.FICHA
      WHERE P.CATEC STARTING WITH '4.4.90.52' AND L.VADEM > 0
      ORDER BY L.DATAE, L.PKEMP, L.NUMSUB
      INTO :PK, :DIA, :V, :E, :U DO
  BEGIN
    N = N + 1;
    SETOR = (E * 10 + U) * 10 + 1 + MOD(N, 2);
    INSERT INTO PT_CADPAT (CODIGO_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT)
      VALUES (:N, DECODE(MOD(:N, 4), 0, '101', 1, '102', 2, '103', '104'), LPAD(:N, 6, '0'),
              DECODE(MOD(:N, 4), 0, 'MOBILIÁRIO DE ESCRITÓRIO', 1, 'MICROCOMPUTADOR COM MONITOR',
                     2, 'VEÍCULO UTILITÁRIO', 'MÁQUINA OU EQUIPAMENTO') || ' - PLAQUETA ' || :N);
    INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE) VALUES (:N, :N, :PK);
    INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DEPRECIACAO_MOV, DATA_MOV,
                           VALOR_MOV, PERCENTUAL_MOV, CODIGO_CPL_MOV)
      VALUES (:N, :SETOR, 'A', NULL, :DIA, :V, NULL, '12311010000000000');
    IF (MOD(N, 50) = 1 AND DIA < DATE '2013-12-01') THEN
      INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DEPRECIACAO_MOV, DATA_MOV,
                             VALOR_MOV, PERCENTUAL_MOV, CODIGO_CPL_MOV)
        VALUES (:N, :SETOR, 'R', NULL, :DIA + 20, CAST(:V * 0.15 AS NUMERIC(15,2)), 15,
                '12311010000000000');
    IF (MOD(N, 40) = 7 AND DIA < DATE '2013-12-01') THEN
      INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DEPRECIACAO_MOV, DATA_MOV,
                             VALOR_MOV, PERCENTUAL_MOV, CODIGO_CPL_MOV)
        VALUES (:N, :SETOR, 'B', NULL, :DIA + 25, :V, NULL, '12311010000000000');
    ELSE IF (MOD(N, 3) = 0) THEN
      INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DEPRECIACAO_MOV, DATA_MOV,
                             VALOR_MOV, PERCENTUAL_MOV, CODIGO_CPL_MOV)
        VALUES (:N, :SETOR, 'R', 'S', DATE '2013-12-31', CAST(:V * 0.10 AS NUMERIC(15,2)), 10,
                '12381010000000000');
  END
END^

/* Declarations of publication of the fiscal reports: for each bimester of the exercise, as many
   of each report as there are places where the entities publish it. */
CREATE PROCEDURE MKL_PUBLICACOES (PUBLICACOES INTEGER)
AS
DECLARE I INTEGER = 0;
DECLARE B INTEGER;
DECLARE TIPO VARCHAR(4);
DECLARE DIA DATE;
BEGIN
  WHILE (I < PUBLICACOES) DO
  BEGIN
    TIPO = IIF(MOD(I, 2) = 0, 'RREO', 'RGF');
    B = 1 + MOD(I / 2, 6);
    DIA = DATEADD(2 * B MONTH TO DATE '2013-01-25') + MOD(I / 12, 5);
    INSERT INTO TCEAL_PUBL (TIPO, BIMESTRE, EXERCICIO, DATA, LOCAL, TEXTO)
      VALUES (:TIPO, :B, '2013', :DIA, 'Local de publicação nº ' || (1 + :I / 12),
              'Declaramos que o ' || IIF(:TIPO = 'RREO', 'Relatório Resumido da Execução Orçamentária',
                                          'Relatório de Gestão Fiscal')
              || ' do ' || :B || 'º bimestre de 2013 foi publicado em ' || :DIA || '.');
    I = I + 1;
  END
END^

/* The journal, posted from the documents so that it agrees with them: the budget at the opening,
   each budget commitment row, liquidation and budget receipt on its own, each day's payments and
   collections as one entry per bank account (an extra-budgetary receipt or payment moving its
   record's account instead of revenue or suppliers), each transfer and asset movement, and the
   closing of the result and of the commitments. Every
   entry (entity, kind, key, date) balances. The lines are posted kind by kind into MKL_LANCAMENTO
   and then written to the journal: with POR_DATA = 1 in date order, numbered in that order, as a
   real journal grows day by day (an entry's lines and a day's entries stay on a few pages);
   with 0 kind by kind, each kind spread over the whole year, the worst case for work that walks
   the journal by date. */
CREATE PROCEDURE MKL_DIARIO (POR_DATA SMALLINT)
AS
DECLARE ZERO NUMERIC(15,2) = 0;
BEGIN
  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, TIMESTAMP '2013-01-01 00:00:00', 1, 'ORC', 'LOA 2013',
           BALCO, DEBIT, CREDI, DISCRI, NULL
    FROM (SELECT EMPRESA UG, '52211000000000000' BALCO, SUM(DOTAC) DEBIT, :ZERO CREDI, 'Dotação inicial' DISCRI FROM DESDIS GROUP BY EMPRESA
          UNION ALL
          SELECT EMPRESA, '62211000000000000', :ZERO, SUM(DOTAC), 'Dotação inicial' FROM DESDIS GROUP BY EMPRESA
          UNION ALL
          SELECT EMPRESA, '52111000000000000', SUM(TOTOR), :ZERO, 'Previsão inicial da receita' FROM RECORC GROUP BY EMPRESA
          UNION ALL
          SELECT EMPRESA, '62110000000000000', :ZERO, SUM(TOTOR), 'Previsão inicial da receita' FROM RECORC GROUP BY EMPRESA);

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, TIMESTAMP '2013-01-01 00:00:00', 1, 'ABE', 'ABE ' || CONTA,
           BALCO, DEBIT, CREDI, 'Saldo de abertura', BANCO
    FROM (SELECT EMPRESA UG, CONTA, BALCO_TCE BALCO, IIF(BALCO = '3111', 5000.00, 250000.00) DEBIT, :ZERO CREDI, CONTA BANCO FROM DESCON
          UNION ALL
          SELECT EMPRESA, CONTA, '23711020000000000', :ZERO, IIF(BALCO = '3111', 5000.00, 250000.00), NULL FROM DESCON);

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'CRE', 'CRE ' || FICHA, BALCO, DEBIT, CREDI,
           'Decreto ' || DECRETO, NULL
    FROM (SELECT D.EMPRESA UG, CAST(A.DTLAN AS TIMESTAMP) DATAE, A.FICHA, A.DECRETO, '52212000000000000' BALCO,
                 IIF(A.VALOR > 0, A.VALOR, :ZERO) DEBIT, IIF(A.VALOR < 0, -A.VALOR, :ZERO) CREDI
          FROM DESALD A INNER JOIN DESDIS D ON D.FICHA = A.FICHA
          UNION ALL
          SELECT D.EMPRESA, CAST(A.DTLAN AS TIMESTAMP), A.FICHA, A.DECRETO, '62211000000000000',
                 IIF(A.VALOR < 0, -A.VALOR, :ZERO), IIF(A.VALOR > 0, A.VALOR, :ZERO)
          FROM DESALD A INNER JOIN DESDIS D ON D.FICHA = A.FICHA);

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'EMP', 'EMP ' || PKEMP, BALCO, DEBIT, CREDI,
           'Empenho ' || NEMPG, NULL
    FROM (SELECT D.EMPRESA UG, P.DATAE, P.PKEMP, P.NEMPG, '52292010000000000' BALCO,
                 IIF(P.VADEM > 0, P.VADEM, :ZERO) DEBIT, IIF(P.VADEM < 0, -P.VADEM, :ZERO) CREDI
          FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N'
          UNION ALL
          SELECT D.EMPRESA, P.DATAE, P.PKEMP, P.NEMPG, '62213010000000000',
                 IIF(P.VADEM < 0, -P.VADEM, :ZERO), IIF(P.VADEM > 0, P.VADEM, :ZERO)
          FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N');

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'LIQ', 'LIQ ' || PKEMP || '/' || NUMSUB, BALCO,
           DEBIT, CREDI, 'Liquidação do empenho ' || NEMPG, NULL
    FROM (SELECT D.EMPRESA UG, L.DATAE, L.PKEMP, L.NUMSUB, P.NEMPG, K.CONTA BALCO, L.VADEM DEBIT, :ZERO CREDI
          FROM DESLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP
          INNER JOIN DESDIS D ON D.FICHA = P.FICHA INNER JOIN MKL_RUBRICA K ON K.CATEC = P.CATEC
          UNION ALL
          SELECT D.EMPRESA, L.DATAE, L.PKEMP, L.NUMSUB, P.NEMPG, '21311010000000000', :ZERO, L.VADEM
          FROM DESLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP
          INNER JOIN DESDIS D ON D.FICHA = P.FICHA);

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'PAG', 'PAG ' || CONTA, BALCO, DEBIT, CREDI,
           DISCRI, CONTA
    FROM (SELECT A.EMPRESA UG, CAST(A.DTLAN AS TIMESTAMP) DATAE, A.CONTA,
                 COALESCE(X.BALCO_TCE, '21311010000000000') BALCO,
                 IIF(A.VALOR > 0, A.VALOR, :ZERO) DEBIT, IIF(A.VALOR < 0, -A.VALOR, :ZERO) CREDI,
                 'Pagamento da ordem ' || A.ORDPG DISCRI
          FROM RATEIO_PAGAMENTO A INNER JOIN DESPES P ON P.PKEMP = A.PKEMP
            INNER JOIN DESDIS D ON D.FICHA = P.FICHA
            LEFT JOIN EXTRA X ON X.EXTRA = D.FICHA_EXTRA AND D.EXTRA = 'S'
          UNION ALL
          SELECT UG, DATAE, CONTA, BALCO, IIF(TOTAL < 0, -TOTAL, :ZERO), IIF(TOTAL > 0, TOTAL, :ZERO),
                 'Pagamentos do dia'
          FROM (SELECT A.EMPRESA UG, CAST(A.DTLAN AS TIMESTAMP) DATAE, A.CONTA, C.BALCO_TCE BALCO,
                       SUM(A.VALOR) TOTAL
                FROM RATEIO_PAGAMENTO A INNER JOIN DESCON C ON C.CONTA = A.CONTA
                GROUP BY 1, 2, 3, 4));

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'REC', 'REC ' || NLANC, BALCO, DEBIT, CREDI,
           'Receita ' || CODRE, NULL
    FROM (SELECT D.EMPRESA UG, R.DTLAN DATAE, R.NLANC, D.CODRE,
                 IIF(R.VAREC > 0, '62110000000000000', '62130000000000000') BALCO,
                 ABS(R.VAREC) DEBIT, :ZERO CREDI
          FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.EXTRA = 'N'
          UNION ALL
          SELECT D.EMPRESA, R.DTLAN, R.NLANC, D.CODRE,
                 IIF(R.VAREC > 0, '62120000000000000', '62110000000000000'), :ZERO, ABS(R.VAREC)
          FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.EXTRA = 'N');

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'ARR', 'ARR ' || CONTA, BALCO,
           IIF(TOTAL > 0, TOTAL, :ZERO), IIF(TOTAL < 0, -TOTAL, :ZERO), 'Arrecadação do dia', BANCO
    FROM (SELECT D.EMPRESA UG, R.DTLAN DATAE, R.CONTA, C.BALCO_TCE BALCO, SUM(R.VAREC) TOTAL, R.CONTA BANCO
          FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA INNER JOIN DESCON C ON C.CONTA = R.CONTA
          GROUP BY 1, 2, 3, 4, 6
          UNION ALL
          SELECT D.EMPRESA, R.DTLAN, R.CONTA, COALESCE(X.BALCO_TCE, M.CONTA), -SUM(R.VAREC), NULL
          FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA
            LEFT JOIN MKL_RECEITA M ON M.CODRE = D.CODRE
            LEFT JOIN EXTRA X ON X.EXTRA = D.FICHA_EXTRA AND D.EXTRA = 'S'
          GROUP BY 1, 2, 3, 4);

  /* A transfer debits the account that receives and credits the one that pays. */
  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, C.EMPRESA, CAST(O.DTLAN AS TIMESTAMP), 10, 'TRF',
           'TRF ' || O.NTRANSF, C.BALCO_TCE, O.DEBIT, O.CREDI,
           COALESCE(O.NOME, 'Transferência bancária'), O.CONTA
    FROM ORDCAI O INNER JOIN DESCON C ON C.CONTA = O.CONTA;

  /* The year's asset movements beyond the purchases, which came in through the liquidations. */
  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, DATAE, 10, 'BEM', CHAVE, BALCO, DEBIT, CREDI, DISCRI, NULL
    FROM (SELECT D.EMPRESA_DES UG, CAST(M.DATA_MOV AS TIMESTAMP) DATAE,
                 'BEM ' || M.CODIGO_PAT_MOV || ' ' || M.TIPO_MOV CHAVE,
                 CASE WHEN M.TIPO_MOV = 'B' THEN '36311010000000000'
                      WHEN M.DEPRECIACAO_MOV = 'S' THEN '33311010000000000'
                      ELSE M.CODIGO_CPL_MOV END BALCO,
                 M.VALOR_MOV DEBIT, :ZERO CREDI, 'Movimento do bem ' || M.CODIGO_PAT_MOV DISCRI
          FROM PT_MOVBEM M INNER JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV
            INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
          WHERE M.TIPO_MOV IN ('R', 'B')
          UNION ALL
          SELECT D.EMPRESA_DES, CAST(M.DATA_MOV AS TIMESTAMP),
                 'BEM ' || M.CODIGO_PAT_MOV || ' ' || M.TIPO_MOV,
                 CASE WHEN M.TIPO_MOV = 'R' AND COALESCE(M.DEPRECIACAO_MOV, 'N') <> 'S'
                      THEN '46111010000000000' ELSE M.CODIGO_CPL_MOV END,
                 :ZERO, M.VALOR_MOV, 'Movimento do bem ' || M.CODIGO_PAT_MOV
          FROM PT_MOVBEM M INNER JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV
            INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
          WHERE M.TIPO_MOV IN ('R', 'B'));

  /* Closing: the result accounts into the year's surplus, then what stays committed. */
  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, TIMESTAMP '2013-12-31 00:00:00', 33, 'ENC', 'ENC VP', BALCO,
           IIF(SALDO < 0, -SALDO, :ZERO), IIF(SALDO > 0, SALDO, :ZERO), 'Encerramento do resultado', NULL
    FROM (SELECT UG, BALCO, SUM(DEBIT - CREDI) SALDO FROM MKL_LANCAMENTO
          WHERE BALCO STARTING WITH '3' OR BALCO STARTING WITH '4' GROUP BY UG, BALCO
          UNION ALL
          SELECT UG, '23711010000000000', -SUM(DEBIT - CREDI) FROM MKL_LANCAMENTO
          WHERE BALCO STARTING WITH '3' OR BALCO STARTING WITH '4' GROUP BY UG)
    WHERE SALDO <> 0;

  INSERT INTO MKL_LANCAMENTO (ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
    SELECT NEXT VALUE FOR MKL_DIARIO_SEQ, UG, TIMESTAMP '2013-12-31 00:00:00', 34, 'ENC', 'ENC EMP', BALCO,
           IIF(SALDO < 0, -SALDO, :ZERO), IIF(SALDO > 0, SALDO, :ZERO), 'Encerramento dos empenhos', NULL
    FROM (SELECT UG, '52292010000000000' BALCO, SUM(DEBIT - CREDI) SALDO FROM MKL_LANCAMENTO
          WHERE BALCO = '52292010000000000' GROUP BY UG
          UNION ALL
          SELECT UG, '62213010000000000', -SUM(DEBIT - CREDI) FROM MKL_LANCAMENTO
          WHERE BALCO = '52292010000000000' GROUP BY UG)
    WHERE SALDO <> 0;

  IF (POR_DATA = 1) THEN
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
      SELECT ROW_NUMBER() OVER (ORDER BY DATAE, ORDEM), UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT,
             CREDI, DISCRI, CONTA
      FROM MKL_LANCAMENTO ORDER BY DATAE, ORDEM;
  ELSE
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA)
      SELECT ORDEM, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, CONTA
      FROM MKL_LANCAMENTO ORDER BY ORDEM;
END^

SET TERM ; ^
COMMIT;

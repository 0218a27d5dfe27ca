/* The municipal water and sewage service (SAAE), entity 4: an autonomous body registered in the
   accounting system but not yet set up for the court. Its CNPJ was never typed in, its budget
   unit has no court identifier and its programme no objective, so a run for it reports the
   problems of the remittance information, budget unit and programme files. Its name sorts after
   the other entities, so their positions in the generator's entity list stay as they were.

   Its allocation record was opened without an initial amount and has not been changed, so it
   reaches the classification files and no balance or budget file. */

INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE)
VALUES (4, 'SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO DE CAPIM DOURADO', NULL, NULL, '021001');

INSERT INTO TABUNIDADE (CODLO, NOME, CODAUDESP, PODER, ORGAO, UNIDADE)
VALUES ('021001', 'SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO', NULL, '02', '10', '01');

INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('17', 'SANEAMENTO');
INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('512', 'SANEAMENTO BÁSICO URBANO');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, PUBLICO)
VALUES ('0070', 'ÁGUA TRATADA E ESGOTO', NULL, 'Moradores da sede do município');
INSERT INTO TABPROJATIV (PROJATIV, NOME, UNIDADE)
VALUES ('2014', 'OPERAÇÃO DO SISTEMA DE ABASTECIMENTO DE ÁGUA', '1001');

/* FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA,
   GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, DOTAC, CREDITO, BALCO, FICHA_EXTRA */
INSERT INTO DESDIS VALUES (301, 4, 'N', '02', '10', '01', '17', '512', '0070', '2014', '3', '3', '90', '39', '00', '001', '001', 0.00, NULL, '331101', NULL);

COMMIT;

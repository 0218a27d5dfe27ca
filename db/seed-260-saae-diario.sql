/* The water and sewage service (entity 4) starts its court-chart journal with its first receipt:
   the sewer fee collected on 10 May, posted as the city hall's receipts are (the collection, the
   bank against the revenue and the resource's control). The June receipt and the refund are not
   posted yet, so the run's check of the revenue against the journal still warns for the SAAE,
   while its third bimester writes a journal, a trial balance and a bank account file. */

/* SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, SEQ_SAGRES, CONTA */
INSERT INTO CONDIA_TCE VALUES (260001, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '62110000000000000', 2950.00, 0, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, NULL);
INSERT INTO CONDIA_TCE VALUES (260002, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '62121000000000000', 0, 2950.00, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, NULL);
INSERT INTO CONDIA_TCE VALUES (260003, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '11111020100000000', 2950.00, 0, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, '40250-1');
INSERT INTO CONDIA_TCE VALUES (260004, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '41211010000000000', 0, 2950.00, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, NULL);
INSERT INTO CONDIA_TCE VALUES (260005, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '72111010000000000', 2950.00, 0, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, NULL);
INSERT INTO CONDIA_TCE VALUES (260006, 4, '2013-05-10', 15, 'RECEITA', 'REC 2401', '82111000000000000', 0, 2950.00, 'Arrecadação - OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS', NULL, NULL);

COMMIT;

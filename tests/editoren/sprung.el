;;; sprung.el --- run by editoren.sh  -*- lexical-binding: t -*-
;; M-x compile with "paarzeichen -f gnu FILE" and the defaults of
;; compilation-mode, then next-error for every finding, one line each into
;; OUT: LINE:CHARACTER:CHAR-AFTER-POINT:CODING, CHARACTER counted from 1,
;; CHAR-AFTER-POINT empty at the end of the line.
;;   emacs --batch -Q -l sprung.el FILE OUT
;; The options in `sprung-optionen', where it is set, go before FILE.
(let* ((datei (pop command-line-args-left))
       (aus (pop command-line-args-left))
       (puffer (compile (concat "paarzeichen -f gnu "
                                (if (boundp 'sprung-optionen) sprung-optionen "")
                                (shell-quote-argument datei))))
       (zeilen '()))
  (while (get-buffer-process puffer)
    (accept-process-output nil 0.05))
  (with-current-buffer puffer (goto-char (point-min)))
  (condition-case nil
      (while t
        (next-error)
        (set-buffer (window-buffer))
        (push (format "%d:%d:%s:%s" (line-number-at-pos)
                      (1+ (- (point) (line-beginning-position)))
                      (if (memq (char-after) '(nil ?\n)) "" (string (char-after)))
                      buffer-file-coding-system)
              zeilen))
    ;; next-error signals when there is no further finding.
    (user-error nil))
  (let ((coding-system-for-write 'utf-8-unix))
    (with-temp-file aus
      (dolist (z (nreverse zeilen)) (insert z "\n")))))
